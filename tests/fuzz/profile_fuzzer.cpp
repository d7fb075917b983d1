// Takes its input as each kind of text that the profile library reads. The outcome is a value or a failed assertion.

#include "profile/base64.h"
#include "profile/codec.h"
#include "profile/conversion/convert.h"
#include "profile/conversion/convert_down.h"
#include "profile/text_reader.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

using namespace kestra;

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

bool succeeds(auto&& action) {
    try {
        action();
        return true;
    } catch (const std::runtime_error& error) {
        require(std::string_view(error.what()).starts_with("assertion \""));
        return false;
    }
}

void checkProfile(const std::string& text) {
    ConvertedProfile converted;
    if (!succeeds([&] { convertProfile(converted, text); }))
        return;
    require(converted.messages.ends_with('\n'));

    ProfileData copy;
    readProfile(writeProfile(converted.profile), copy);
    require(copy == converted.profile);

    // No scanner, however old, is sent a value out of range because of the down-conversion.
    convertProfileDown(copy, minSchemaVersion + static_cast<int>(text.size() % 90));
    require(isValid(copy) || !isValid(converted.profile));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ensureOwnSchemaVersion();
    std::string text(data, data + size);
    checkProfile(text);
    require(unquote(quote(text)) == text);

    std::map<int, std::string> map;
    succeeds([&] { readRecord(text, map); });
    std::stringstream digits(text), bytes;
    succeeds([&] { base64Decode(digits, bytes); });
    succeeds([&] { splitWords(text); });
    return 0;
}
