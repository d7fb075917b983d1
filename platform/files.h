// Paths and files as a Windows program sees them. Natively, drive C: is the folder that the environment variable
// KESTRA_DRIVE_C names (by default ~/.local/share/kestra/drive_c), and a backslash separates like a slash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestra::platform {

// Between a path and its text in the process's code page. Use these and never path's own conversions, which MinGW
// bases on UTF-8.
std::filesystem::path toPath(std::string_view text);
std::string toText(const std::filesystem::path& path);

enum class KnownFolder { ProgramData, LocalAppData, RoamingAppData, Windows };

// Empty when the system does not know the folder.
std::filesystem::path knownFolder(KnownFolder folder);

// Replaces each %NAME% that the environment knows.
std::string expandEnvironment(std::string_view text);

// Whether the file or folder exists and may be both read and written.
bool isReadWrite(const std::filesystem::path& path);

// The bytes of a file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

// Creates or truncates the file. Tells whether all bytes were written.
bool writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
bool writeFile(const std::filesystem::path& file, std::string_view bytes);

// Like writeFile, but whatever happens the file holds either its old or its new content.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes);

// readFile and replaceFile in Windows' text mode: a line feed in the text is a carriage return and line feed in the
// file.
std::optional<std::string> readTextFile(const std::filesystem::path& file);
bool replaceTextFile(const std::filesystem::path& file, std::string_view text);

// Gives a file another name in one step, in place of any file that has the name already.
bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace kestra::platform
