/*
 * Reports a file's date of last writing and the version in its resource. A file whose time cannot
 * be read yields nothing at all, while one without a version still yields its date.
 */
#include "platform/file_info.h"

#include "platform/text.h"
#include "platform/windows/code_page.h"

#include <vector>

namespace kestra::platform {
namespace {

std::optional<SYSTEMTIME> lastWriteTime(const std::filesystem::path& file) {
    // Sharing for reading and writing lets this open a file that another program is writing to.
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FILETIME written;
    SYSTEMTIME time;
    const bool known = GetFileTime(handle, nullptr, nullptr, &written) && FileTimeToSystemTime(&written, &time);
    CloseHandle(handle);
    return known ? std::optional(time) : std::nullopt;
}

std::optional<std::string> versionOf(const std::filesystem::path& file) {
    // The size is 0 for a file without a version resource.
    std::vector<char> resource(GetFileVersionInfoSizeW(file.c_str(), nullptr));
    if (resource.empty() || !GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(resource.size()), resource.data()))
        return std::nullopt;

    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(resource.data(), L"\\VarFileInfo\\Translation", &value, &size) || size < 2 * sizeof(WORD))
        return std::nullopt;
    const auto* translation = static_cast<const WORD*>(value);
    // Version strings are filed under language and code page, and the first pair listed is used:
    // 0x0409 and 0x04b0 give \StringFileInfo\040904b0\FileVersion.
    const auto key = widen(formatText("\\StringFileInfo\\%04x%04x\\FileVersion", translation[0], translation[1]));
    if (!VerQueryValueW(resource.data(), key.c_str(), &value, &size))
        return std::nullopt;
    // The size may count the terminator, so the text is cut at its first NUL. The std::string
    // copies it before the temporary goes.
    return std::string(boundedText(narrow({static_cast<const wchar_t*>(value), size})));
}

} // namespace

std::optional<FileInfo> FileInfo::of(const std::filesystem::path& file) {
    const auto time = lastWriteTime(file);
    if (!time)
        return std::nullopt;
    // The date is in UTC, since the file time is not converted to local time.
    return FileInfo{std::chrono::year(time->wYear) / time->wMonth / time->wDay, versionOf(file)};
}

} // namespace kestra::platform
