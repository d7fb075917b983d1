/*
 * Maps Windows-style paths, known folders and %NAME% variables to the native file system. Every C:
 * path is moved below the folder from driveC(); the known folders are fixed C: texts that take the
 * same way through toPath. toText does not reverse this mapping: it returns the native path.
 */
#include "platform/files.h"

#include "platform/text.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kestra::platform {
namespace {

std::string driveC() {
    if (const char* folder = std::getenv("KESTRA_DRIVE_C"))
        return folder;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/kestra/drive_c";
}

std::optional<std::string> variable(std::string_view name) {
    // Answered without asking the environment, as a C: path that toPath can map later.
    if (equalsIgnoringCase(name, "ProgramData"))
        return "C:\\ProgramData";
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

std::filesystem::path toPath(std::string_view text) {
    std::string path(text);
    std::ranges::replace(path, '\\', '/');
    // With the drive at "/d", "c:\a\b" becomes "/d/a/b". For a bare "C:" the search finds nothing,
    // and the min keeps substr within the text.
    if (equalsIgnoringCase(text.substr(0, 2), "C:"))
        path = driveC() + '/' + path.substr(std::min(path.find_first_not_of('/', 2), path.size()));
    return path;
}

std::string toText(const std::filesystem::path& path) {
    return path.string();
}

std::filesystem::path knownFolder(KnownFolder folder) {
    // Indexed by KnownFolder, so the order must match its enumerators.
    static constexpr const char* PATHS[] = {"C:/ProgramData", "C:/users/user/AppData/Local",
                                            "C:/users/user/AppData/Roaming", "C:/windows"};
    return toPath(PATHS[static_cast<int>(folder)]);
}

std::string expandEnvironment(std::string_view text) {
    std::string expanded;
    for (;;) {
        const size_t open = text.find('%');
        const size_t close = open == text.npos ? open : text.find('%', open + 1);
        if (close == text.npos)
            return expanded.append(text);
        const auto value = variable(text.substr(open + 1, close - open - 1));
        // With X set to 1, "a%X%b" becomes "a1b"; an unknown X stays with both its percent signs.
        // The inserted value is not expanded again.
        expanded.append(text.substr(0, value ? open : close + 1)).append(value.value_or(""));
        text.remove_prefix(close + 1);
    }
}

bool isReadWrite(const std::filesystem::path& path) {
    return access(path.c_str(), R_OK | W_OK) == 0;
}

bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace kestra::platform
