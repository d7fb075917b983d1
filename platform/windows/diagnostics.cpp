/*
 * Passes text to the debugger and turns system error codes into messages.
 */
#include "platform/diagnostics.h"

#include "platform/windows/code_page.h"

#include <array>

namespace kestra::platform {

void debugOutput(const char* text) {
    OutputDebugStringA(text);
}

uint32_t lastSystemError() {
    return GetLastError();
}

std::string systemMessage(uint32_t code) {
    std::array<wchar_t, 1024> text;
    // No arguments are passed for placeholders such as %1, so they must stay as they are. An
    // unknown code gives length 0 and thus an empty text.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text.data(), text.size(), nullptr);
    return narrow({text.data(), length});
}

} // namespace kestra::platform
