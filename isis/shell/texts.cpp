/*
 * Reads user texts from a module's string resources, with the shell's own strings as fallback.
 * LoadLanguageModule accepts a module only if its version string equals the one asked for, and
 * loadText and ErrorTextFrom then look strings up by number in the module they are given.
 * hostLanguage answers the kind of number that LoadLanguageModule puts into a file name.
 */
#include "isis/shell/texts.h"

#include "isis/common/driver_init_block.h"
#include "isis/common/version.h"
#include "isis/shell/library_search.h"
#include "platform/files.h"
#include "platform/resources.h"

namespace kestra::isis {
namespace {

using platform::loadString;
using platform::Module;
using platform::ownModuleHandle;

constexpr size_t MAX_TEXT_LENGTH = 255;
constexpr size_t MAX_VERSION_LENGTH = 128;
// The low ten bits of a Windows language id, without the regional variant: 0x0409 and 0x0809 both
// give 0x09, and so the file ending .l09.
constexpr uint32_t PRIMARY_LANGUAGE_MASK = 0x3FF;

// Strings up to this id, "OK" among them, are no errors: they are not translated and get no number.
constexpr int LAST_PLAIN_STRING = 200;

using GetLanguageFunction = void KESTRA_ISIS_CALL(uint32_t* language);

} // namespace

std::string loadText(void* languageModule, uint32_t id) {
    const std::string text = loadString(languageModule, id);
    // An empty string counts as missing, so a gap in the translation shows the shell's text rather
    // than nothing.
    return (text.empty() ? loadString(ownModuleHandle(), id) : text).substr(0, MAX_TEXT_LENGTH);
}

std::string ErrorTextFrom(void* module, int16_t error) {
    // Negated as an int, so even -32768 gets a positive number.
    const int number = -error;
    // For example, -200 is read from the shell without a number, while -201 is read from `module`
    // and ends in "[-201]".
    const bool plain = number <= LAST_PLAIN_STRING;
    const std::string suffix = platform::formatText("[-%d]", number);

    std::string text = number >= 0 ? loadString(plain ? ownModuleHandle() : module, static_cast<uint32_t>(number)) : "";
    if (text.empty()) {
        // The number is added here even for a plain string, since it is all that identifies an
        // error without a text.
        text = loadString(module, ISIS_UNKNOWN_CODE);
        text = (text.empty() ? "Unknown Error Code " : text) + suffix;
    } else if (!plain) {
        text += suffix;
    }
    return text.substr(0, MAX_TEXT_LENGTH);
}

std::string versionTextOf(void* module) {
    return loadString(module, IDS_VERSION).substr(0, MAX_VERSION_LENGTH);
}

uint32_t hostLanguage() {
    const Module localisation = Module::search("PIXLOCN.DLL");
    uint32_t language = localisation ? 0 : platform::userLanguage();
    if (GetLanguageFunction* getLanguage = nullptr; localisation.bind(getLanguage, "PixLocalizeGetLanguage"))
        getLanguage(&language);
    return language & PRIMARY_LANGUAGE_MASK;
}

std::optional<Module> LoadLanguageModule(const DriverPaths& paths, DriverLog& log, uint32_t language,
                                         const std::string& version) {
    for (const uint32_t candidate : {language, LANGUAGE_ENGLISH}) {
        const std::string name = paths.driverName + platform::formatText(".l%02x", candidate);
        // Language 0 has no file of its own, so only English is tried for it.
        Module module = candidate != 0 ? LoadLibrarySearch(paths, log, name, Need::Optional) : Module();
        if (!module)
            continue;
        const std::string found = versionTextOf(module.handle());
        if (found == version)
            return module;
        log.LogPrintf("%s WRONG VERSION ' %s ' (%s expected)\r\n", platform::toText(module.path()).c_str(),
                      found.c_str(), version.c_str());
    }

    if (versionTextOf(ownModuleHandle()) == version)
        return Module();
    log.LogPrintf("No language resource found (%s expected)\r\n", version.c_str());
    return std::nullopt;
}

} // namespace kestra::isis
