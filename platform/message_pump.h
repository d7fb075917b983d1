#pragma once

#include <cstdint>

namespace kestra::platform {

// Takes one waiting window message of this thread, if there is one, and dispatches it. The application's window
// procedure may call back into the library, so hold no lock. Natively there are no windows.
void dispatchWindowMessage();

// Where an application waits for its messages: a window of this process, a thread's message queue, or both.
struct MessageLoop {
    void* window = nullptr;
    uint32_t thread = 0; // the system's number of it

    explicit operator bool() const { return window != nullptr || thread != 0; }
};

// The loop that the calling thread waits in, as told by the window that it names:
// - a window of the calling thread: that window, which also reaches a loop that takes only its messages;
// - a window of another thread of this process: that window, and the calling thread;
// - a window of another process (the desktop, a console window), or no window: the calling thread alone. A message
//   posted to such a window goes to the other process and wakes nobody here.
// Whenever the calling thread is part of it, the thread is given its message queue now if it has none, so that what is
// posted to it before it first looks for a message is kept. Nothing of its messages is taken or dispatched.
MessageLoop messageLoopOf(void* window);

// Post a message that every message loop passes over harmlessly, so that a loop that sleeps in GetMessage looks again.
// False when nobody takes it, as with a window that is gone. Natively nobody waits for window messages, and the calls
// only tell that they were asked.
bool wakeWindow(void* window);
bool wakeThread(uint32_t thread);

} // namespace kestra::platform
