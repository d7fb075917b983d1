// Between the process's code page and the UTF-16 of Windows' own functions.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kestra::platform {

// The first call only measures, the second converts. As the length is passed explicitly, no
// terminator is counted and a NUL inside the text is kept. Empty text measures 0 and stays empty.
inline std::wstring widen(std::string_view text) {
    const auto length = static_cast<int>(text.size());
    std::wstring wide(MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

// Characters that the code page lacks are replaced, so widening the result need not give the
// original back.
inline std::string narrow(std::wstring_view wide) {
    const auto length = static_cast<int>(wide.size());
    std::string text(WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), length, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
    return text;
}

} // namespace kestra::platform
