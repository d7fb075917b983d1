#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace kestra::platform {

// What tells one release of a file from another.
struct FileInfo {
    std::chrono::year_month_day lastWritten; // in UTC
    std::optional<std::string> version;      // "FileVersion" of its version resource; natively there is none

    // Nothing when the file cannot be opened for reading.
    static std::optional<FileInfo> of(const std::filesystem::path& file);
};

} // namespace kestra::platform
