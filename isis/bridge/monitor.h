#pragma once

#include "platform/condition_variable.h"
#include "platform/stop_token.h"

#include <chrono>

namespace kestra::isis {

// An object that can be reached only under its lock. Giving the lock up wakes everybody who waits for a change.
//
// The type is the guard: the object is not marked as guarded, since only an Access, which holds the lock, reaches it.
template <class T>
class Monitor {
public:
    class Access {
    public:
        ~Access() { m_monitor.m_changed.notify_all(); }

        T* operator->() const { return &m_monitor.m_object; }
        T& operator*() const { return m_monitor.m_object; }

        // Waits without the lock until the condition holds, the time is up or a stop is requested. Tells whether it
        // holds.
        bool waitFor(std::chrono::milliseconds time, auto condition, const platform::StopToken& stop = {}) {
            m_monitor.m_changed.notify_all();
            return m_monitor.m_changed.wait_for(m_lock, stop, time, condition);
        }

        bool wait(auto condition, const platform::StopToken& stop = {}) {
            m_monitor.m_changed.notify_all();
            return m_monitor.m_changed.wait(m_lock, stop, condition);
        }

    private:
        friend Monitor;
        explicit Access(Monitor& monitor) : m_monitor(monitor), m_lock(monitor.m_mutex) {}

        Monitor& m_monitor;
        platform::UniqueLock m_lock;
    };

    // A leaf.
    template <class... Arguments>
    explicit Monitor(Arguments&&... arguments) : m_object(std::forward<Arguments>(arguments)...) {}

    template <class... Arguments>
    explicit Monitor(platform::LockRank rank, Arguments&&... arguments)
        : m_mutex(rank), m_object(std::forward<Arguments>(arguments)...) {}

    // Not recursive.
    Access lock() { return Access(*this); }

private:
    platform::Mutex m_mutex;
    platform::ConditionVariable m_changed;
    T m_object;
};

} // namespace kestra::isis
