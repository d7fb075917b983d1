#pragma once

#include <cstdint>

namespace kestra::platform {

// Takes one waiting window message of this thread, if there is one, and dispatches it. The application's window
// procedure may call back into the library, so hold no lock. Natively there are no windows.
void dispatchWindowMessage();

// Where an application waits for its messages: a window of its own, or else a thread's message queue.
struct MessageLoop {
    void* window = nullptr;
    uint32_t thread = 0; // the system's number of it

    explicit operator bool() const { return window != nullptr || thread != 0; }
};

// The loop of `window`, if that is a window, or else the calling thread's.
MessageLoop messageLoopOf(void* window);

// Posts a message that every message loop passes over harmlessly, so that a loop that sleeps in GetMessage looks again.
// False when nobody takes it, as with a thread that has no message queue. Natively nobody waits for window messages,
// and the call only tells that it was asked.
bool wake(const MessageLoop& loop);

} // namespace kestra::platform
