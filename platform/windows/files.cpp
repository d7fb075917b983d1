/*
 * Converts paths to and from the code page, and looks up folders, expands variables and renames
 * files with the wide functions of Windows.
 */
#include "platform/files.h"

#include "platform/windows/code_page.h"

#include <io.h>
#include <shlobj.h>

namespace kestra::platform {

std::filesystem::path toPath(std::string_view text) {
    return widen(text);
}

std::string toText(const std::filesystem::path& path) {
    return narrow(path.native());
}

std::filesystem::path knownFolder(KnownFolder folder) {
    // The enumerator's value is the index, so this order must match that of KnownFolder.
    static constexpr int IDS[] = {CSIDL_COMMON_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_APPDATA, CSIDL_WINDOWS};
    wchar_t path[MAX_PATH] = {};
    const HRESULT result = SHGetFolderPathW(nullptr, IDS[static_cast<int>(folder)], nullptr, SHGFP_TYPE_CURRENT, path);
    return result == S_OK ? path : L"";
}

std::string expandEnvironment(std::string_view text) {
    const std::wstring wide = widen(text);
    // The count includes the terminating NUL, which ends up inside the string. Passing c_str() to
    // narrow below leaves it out.
    std::wstring expanded(ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0), L'\0');
    ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
    return narrow(expanded.c_str());
}

bool isReadWrite(const std::filesystem::path& path) {
    return _waccess(path.c_str(), R_OK | W_OK) == 0;
}

bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // An existing target is replaced, and the call returns only once the move is on the disk. A
    // move to another volume fails, as copying is not allowed.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

} // namespace kestra::platform
