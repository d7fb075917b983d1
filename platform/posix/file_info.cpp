/*
 * Builds a file's release information from its stat record, for readable regular files only.
 */
#include "platform/file_info.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kestra::platform {

std::optional<FileInfo> FileInfo::of(const std::filesystem::path& file) {
    struct stat status {};
    if (access(file.c_str(), R_OK) != 0 || stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // Rounded down to whole days since the epoch, which gives the UTC date.
    return FileInfo{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::from_time_t(status.st_mtime))};
}

} // namespace kestra::platform
