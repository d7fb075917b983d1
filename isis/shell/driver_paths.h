// Where the driver's files are. Every folder ends in a backslash.
#pragma once

#include "platform/clock.h"

#include <array>
#include <filesystem>
#include <string>

namespace kestra::isis {

struct DriverPaths {
    std::string driverFile;
    std::string hostFile;
    std::string driverName; // the shell's file name without its extension
    std::string hostName;

    std::string iniFile;
    std::string setscanIniFile;
    std::array<std::string, 3> libraryFolders; // in the order of the search
    std::string logFolder;
    std::string logFile; // empty for the debugger's output
};

// Finds the folders, creates the common ones, and writes the keys that it reads back into the driver INI file. A folder
// that cannot be used silently gives way to the next choice.
DriverPaths SetupPaths(const std::filesystem::path& driverFile, const std::filesystem::path& hostFile,
                       const platform::LocalTime& today);

} // namespace kestra::isis
