/*
 * Expands the list of exports into one binding step for each function, so that the names and the
 * members cannot drift apart.
 */
#include "client/api_functions.h"

#include "platform/shared_buffer.h"

namespace kestra {

bool ApiFunctions::bind(const platform::Module& library, std::string_view name) {
    bool bound = false;
// The && keeps all members but the named one untouched, and a name that is not in the list gives
// false.
#define KESTRA_BIND(member) bound |= name == #member && library.bind(member, #member);
    KESTRA_API_EXPORTS(KESTRA_BIND)
#undef KESTRA_BIND
    return bound;
}

bool ApiFunctions::bindAll(const platform::Module& library) {
    bool complete = true;
// Unlike &&, the &= does not stop at a missing export: the later members are still bound.
#define KESTRA_BIND(member) complete &= library.bind(member, #member);
    KESTRA_API_EXPORTS(KESTRA_BIND)
#undef KESTRA_BIND
    return complete;
}

std::string takeText(char* text) {
    // The result is built before the owner goes out of scope, so the text is copied first and
    // released after.
    const auto owner = platform::SharedBuffer::adopt(text);
    return text ? text : "";
}

} // namespace kestra
