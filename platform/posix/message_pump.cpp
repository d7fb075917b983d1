#include "platform/message_pump.h"

#include <unistd.h>

namespace kestra::platform {

void dispatchWindowMessage() {}

// Natively a window handle can only be the test's own stand-in for one of the calling thread.
MessageLoop messageLoopOf(void* window) {
    if (window)
        return {.window = window};
    return {.thread = static_cast<uint32_t>(gettid())};
}

bool wakeWindow(void* window) {
    return window != nullptr;
}

bool wakeThread(uint32_t thread) {
    return thread != 0;
}

} // namespace kestra::platform
