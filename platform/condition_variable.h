// A condition variable that waits with a platform::UniqueLock: the standard's interface, with the waits that a stop
// request (stop_token.h) ends as well, as std::condition_variable_any has them.
//
// Every wait goes through a gate of its own, and a notification passes the gate too, so that one cannot slip in
// between a waiter's last look and its sleep: not even a stop request, whose callback must not take the caller's lock.
// On Windows this is a CONDITION_VARIABLE and an SRWLOCK, and natively a std::condition_variable and a std::mutex.
#pragma once

#include "platform/mutex.h"
#include "platform/stop_token.h"

#include <chrono>
#include <condition_variable>

namespace kestra::platform {

class ConditionVariable {
public:
    using Clock = std::chrono::steady_clock;

    ConditionVariable() noexcept = default;
    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;

    void notify_one() noexcept;
    void notify_all() noexcept;

    // These may wake for no reason, as the standard's do.
    void wait(UniqueLock& lock) { sleep(lock, nullptr, nullptr); }

    template <class Duration>
    std::cv_status wait_until(UniqueLock& lock, const std::chrono::time_point<Clock, Duration>& deadline) {
        const Clock::time_point steadyDeadline = std::chrono::ceil<Clock::duration>(deadline);
        sleep(lock, nullptr, &steadyDeadline);
        return Clock::now() < deadline ? std::cv_status::no_timeout : std::cv_status::timeout;
    }

    template <class Rep, class Period>
    std::cv_status wait_for(UniqueLock& lock, const std::chrono::duration<Rep, Period>& time) {
        return wait_until(lock, deadlineAfter(time));
    }

    // These return once `ready` holds, and tell whether it does.
    template <class Predicate>
    void wait(UniqueLock& lock, Predicate ready) NO_THREAD_SAFETY_ANALYSIS {
        while (!ready())
            wait(lock);
    }

    template <class Duration, class Predicate>
    bool wait_until(UniqueLock& lock, const std::chrono::time_point<Clock, Duration>& deadline,
                    Predicate ready) NO_THREAD_SAFETY_ANALYSIS {
        while (!ready()) {
            if (wait_until(lock, deadline) == std::cv_status::timeout)
                return ready();
        }
        return true;
    }

    template <class Rep, class Period, class Predicate>
    bool wait_for(UniqueLock& lock, const std::chrono::duration<Rep, Period>& time, Predicate ready) {
        return wait_until(lock, deadlineAfter(time), std::move(ready));
    }

    // These also return once a stop has been requested.
    template <class Predicate>
    bool wait(UniqueLock& lock, const StopToken& stop, Predicate ready) NO_THREAD_SAFETY_ANALYSIS {
        const StopCallback wake(stop, [this]() noexcept { notify_all(); });
        while (!ready()) {
            if (stop.stop_requested())
                return false;
            sleep(lock, &stop, nullptr);
        }
        return true;
    }

    template <class Duration, class Predicate>
    bool wait_until(UniqueLock& lock, const StopToken& stop, const std::chrono::time_point<Clock, Duration>& deadline,
                    Predicate ready) NO_THREAD_SAFETY_ANALYSIS {
        const StopCallback wake(stop, [this]() noexcept { notify_all(); });
        const Clock::time_point steadyDeadline = std::chrono::ceil<Clock::duration>(deadline);
        while (!ready()) {
            if (stop.stop_requested() || Clock::now() >= deadline)
                return false;
            sleep(lock, &stop, &steadyDeadline);
        }
        return true;
    }

    template <class Rep, class Period, class Predicate>
    bool wait_for(UniqueLock& lock, const StopToken& stop, const std::chrono::duration<Rep, Period>& time,
                  Predicate ready) {
        return wait_until(lock, stop, deadlineAfter(time), std::move(ready));
    }

private:
    // Now plus the time, or the end of time if that lies beyond.
    template <class Rep, class Period>
    static Clock::time_point deadlineAfter(const std::chrono::duration<Rep, Period>& time) {
        const Clock::time_point now = Clock::now();
        if (std::chrono::duration<double>(time) >= std::chrono::duration<double>(Clock::time_point::max() - now))
            return Clock::time_point::max();
        return now + std::chrono::ceil<Clock::duration>(time);
    }

    // Gives the lock up and sleeps until a notification, the deadline or the stop, if they are given, and takes the
    // lock back. Does not sleep if the stop has already been requested.
    void sleep(UniqueLock& lock, const StopToken* stop, const Clock::time_point* deadline) NO_THREAD_SAFETY_ANALYSIS;

    // The system's part, in windows/ or posix/.
    void lockGate() noexcept;
    void unlockGate() noexcept;
    void sleepInGate(const Clock::time_point* deadline) noexcept;
    void wakeOne() noexcept;
    void wakeAll() noexcept;

#ifdef _WIN32
    void* m_condition = nullptr; // a CONDITION_VARIABLE
    void* m_gate = nullptr;      // an SRWLOCK
#else
    std::condition_variable m_condition;
    std::mutex m_gate;
#endif
};

} // namespace kestra::platform
