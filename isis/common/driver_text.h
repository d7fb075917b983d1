// The driver's rules for names and paths. Paths are texts as Windows writes them, on every system.
#pragma once

#include <string>
#include <string_view>

namespace kestra::isis {

// The text without trailing blanks, and with "_" for every other run of blanks.
std::string joinWords(std::string_view text);

// The same in capitals; 255 characters at most.
std::string ScannerIdToken(std::string_view text);

// Whether a path names both, as "C:\logs\isis.log" does and neither "C:isis.log" nor "logs\isis.log".
bool hasDriveAndFolder(std::string_view path);

// What follows the drive and the folder.
std::string_view fileNameOf(std::string_view path);

// What precedes the file name.
std::string_view folderOf(std::string_view path);

} // namespace kestra::isis
