#pragma once

#include "platform/condition_variable.h"
#include "platform/stop_token.h"

#include <chrono>
#include <functional>
#include <memory>

namespace kestra::platform {

// A thread that, unlike std::jthread, can be stopped while its library is being unloaded: on Windows a thread cannot
// end under the loader lock, so the destructor waits for the body to return and not for the thread.
//
// The body must let no exception out. A worker that is stopped before its body has begun may never run it.
class Worker {
public:
    using Body = std::function<void(const StopToken&)>;

    // Throws std::system_error when there is no thread to be had.
    explicit Worker(Body body);

    // Requests the stop and waits for the body. Must not run on the worker itself.
    ~Worker();

    void requestStop();

    // Whether the caller is running inside the body.
    bool isCurrent() const;

private:
    struct Thread;
    std::unique_ptr<Thread> m_thread;
};

// Sleeps, unless a stop is requested first. Tells whether the whole time has passed.
inline bool sleepFor(const StopToken& stop, std::chrono::milliseconds time) {
    Mutex mutex;
    UniqueLock lock(mutex);
    return !ConditionVariable().wait_for(lock, stop, time, [&] { return stop.stop_requested(); });
}

// Sleeps. Unlike std::this_thread::sleep_for, it leaves the thread runtime out of it: on Windows that would keep a
// record of the thread.
void sleepFor(std::chrono::milliseconds time);

} // namespace kestra::platform
