/*
 * Reads strings from the table function that a library exports, found by its symbol name.
 */
#include "platform/resources.h"

#include "platform/module.h"

#include <dlfcn.h>

namespace kestra::platform {

void* ownModuleHandle() {
    // The temporary Module drops its reference here; the library stays loaded for as long as its
    // code runs.
    return Module::load(ownModulePath()).handle();
}

std::string loadString(void* moduleHandle, uint32_t id) {
    using Table = const char*(unsigned id);
    const auto table = moduleHandle ? reinterpret_cast<Table*>(dlsym(moduleHandle, "kestraResourceString")) : nullptr;
    const char* text = table ? table(id) : nullptr;
    return text ? text : "";
}

uint32_t userLanguage() {
    constexpr uint32_t US_ENGLISH = 0x0409;
    return US_ENGLISH;
}

} // namespace kestra::platform
