#include "platform/message_pump.h"

#include <windows.h>

namespace kestra::platform {
namespace {

// A thread gets its message queue with its first window call; until then a message posted to it is refused. Waiting
// for no kind of input, and not for a moment, makes the queue and leaves what may already be in it as it was: unlike
// PeekMessage it dispatches no message sent from another thread, and it marks nothing as seen. IsGUIThread(TRUE) and
// GetQueueStatus make the queue on Windows but not under Wine.
MessageLoop callingThread() {
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, 0, 0);
    return {.thread = GetCurrentThreadId()};
}

} // namespace

void dispatchWindowMessage() {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

MessageLoop messageLoopOf(void* window) {
    DWORD process = 0;
    const DWORD owner = window ? GetWindowThreadProcessId(static_cast<HWND>(window), &process) : 0;
    if (owner == 0 || process != GetCurrentProcessId())
        return callingThread();
    if (owner == GetCurrentThreadId())
        return {.window = window};
    return {.window = window, .thread = callingThread().thread};
}

bool wakeWindow(void* window) {
    return PostMessageW(static_cast<HWND>(window), WM_NULL, 0, 0);
}

bool wakeThread(uint32_t thread) {
    return PostThreadMessageW(thread, WM_NULL, 0, 0);
}

} // namespace kestra::platform
