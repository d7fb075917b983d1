#include "platform/message_pump.h"

#include <unistd.h>

namespace kestra::platform {

void dispatchWindowMessage() {}

MessageLoop messageLoopOf(void* window) {
    if (window)
        return {.window = window};
    return {.thread = static_cast<uint32_t>(gettid())};
}

bool wake(const MessageLoop& loop) {
    return static_cast<bool>(loop);
}

} // namespace kestra::platform
