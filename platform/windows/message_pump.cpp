#include "platform/message_pump.h"

#include <windows.h>

namespace kestra::platform {

void dispatchWindowMessage() {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

MessageLoop messageLoopOf(void* window) {
    if (window && IsWindow(static_cast<HWND>(window)))
        return {.window = window};
    return {.thread = GetCurrentThreadId()};
}

bool wake(const MessageLoop& loop) {
    if (loop.window)
        return PostMessageW(static_cast<HWND>(loop.window), WM_NULL, 0, 0);
    return loop.thread && PostThreadMessageW(loop.thread, WM_NULL, 0, 0);
}

} // namespace kestra::platform
