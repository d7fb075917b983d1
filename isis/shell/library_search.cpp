#include "isis/shell/library_search.h"

#include "isis/common/file_version_line.h"
#include "platform/diagnostics.h"
#include "platform/files.h"

namespace kestra::isis {
namespace {

using platform::Module;

// Logs how the attempt to load `file` has just ended.
Module logged(DriverLog& log, const std::string& file, Module module) {
    const uint32_t error = module ? 0 : platform::lastSystemError();
    if (log.enabled())
        log.LogPrintf("%s", FileVersionLine(module ? platform::toText(module.path()) : file, error).c_str());
    return module;
}

} // namespace

Module LoadLibrarySearch(const DriverPaths& paths, DriverLog& log, const std::string& name, Need need) {
    for (const std::string& folder : paths.libraryFolders) {
        if (folder.empty())
            continue;
        const std::string file = folder + name;
        if (Module module = logged(log, file, Module::load(platform::toPath(file))))
            return module;
    }

    Module module = logged(log, name, Module::search(name));
    if (!module && need == Need::Required)
        log.LogPrintf("*** FATAL: %s not loaded ***\r\n", name.c_str());
    return module;
}

} // namespace kestra::isis
