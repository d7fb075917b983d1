/*
 * Tells a whole profile from a stored profile's name, and keeps one such text in a fixed file
 * between sessions. A write that fails is only logged, so no caller learns of it.
 */
#include "TW_DS/job/saved_settings.h"

#include "TW_DS/CapabilityDef/scanner_capabilities.h"
#include "TW_DS/log.h"
#include "platform/files.h"

namespace kestra::twain {
namespace {

constexpr const char* LAST_PROFILE_FILE = "C:/ProgramData/Kestra/KestraU3/lastprofile.kes";

} // namespace

bool isProfileText(const std::string& settings, const CapabilityTable& capabilities) {
    // An empty text is no profile. A text such as "300dpi" passes this test too and counts as a
    // name only while the list holds it.
    const bool beginsWithDigit = !settings.empty() && settings[0] >= '0' && settings[0] <= '9';
    return beginsWithDigit && !capabilities.get<CapScannerProfileGetList>().isListed(settings);
}

std::optional<std::string> readLastProfile() {
    return platform::readTextFile(platform::toPath(LAST_PROFILE_FILE));
}

void writeLastProfile(const std::string& settings) {
    if (!platform::replaceTextFile(platform::toPath(LAST_PROFILE_FILE), settings))
        logWarning("Could not write ", LAST_PROFILE_FILE);
}

} // namespace kestra::twain
