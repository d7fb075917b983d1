// The texts that users read. The shell carries them in English; a language module beside it may translate them.
#pragma once

#include "isis/shell/driver_log.h"
#include "isis/shell/driver_paths.h"
#include "platform/module.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestra::isis {

// A string of the module with the texts, or else the shell's own.
std::string loadText(void* languageModule, uint32_t id);

// The text of `error`, which is minus an error number, followed by that number.
std::string ErrorTextFrom(void* module, int16_t error);

// The string that tells which release of the driver a module belongs to.
std::string versionTextOf(void* module);

// The primary language of the ISIS host, or without its localisation library that of the user. It may be 0.
uint32_t hostLanguage();

// The module with the texts of release `version`: that of the language, or else the English one, or else no module,
// which stands for the shell's own texts. Nothing when those belong to another release too.
std::optional<platform::Module> LoadLanguageModule(const DriverPaths& paths, DriverLog& log, uint32_t language,
                                                   const std::string& version);

} // namespace kestra::isis
