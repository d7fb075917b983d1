// Locks that say what they guard (thread_safety.h).
#pragma once

#include "platform/thread_safety.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace kestra::platform {

class CAPABILITY("mutex") Mutex {
public:
    constexpr Mutex() noexcept = default;

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() ACQUIRE();
    bool try_lock() TRY_ACQUIRE(true);
    void unlock() RELEASE();

private:
    std::mutex m_lock;
};

// Taken again by the thread that holds it, which then releases it as often.
class CAPABILITY("mutex") RecursiveMutex {
public:
    constexpr RecursiveMutex() noexcept = default;

    void lock() ACQUIRE();
    void unlock() RELEASE();

private:
    Mutex m_mutex;
    std::atomic<uint64_t> m_owner = 0; // a ThreadId
    unsigned m_depth = 0;
};

// Holds a lock for its lifetime, as std::lock_guard does.
template <class Lockable>
class SCOPED_CAPABILITY Lock {
public:
    explicit Lock(Lockable& mutex) ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~Lock() RELEASE() { m_mutex.unlock(); }

    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    Lockable& m_mutex;
};

// A lock that can be given up and taken again in its lifetime, and that a ConditionVariable waits with.
class SCOPED_CAPABILITY UniqueLock {
public:
    explicit UniqueLock(Mutex& mutex) ACQUIRE(mutex) : m_mutex(mutex) { lock(); }
    ~UniqueLock() RELEASE() {
        if (m_owns)
            m_mutex.unlock();
    }

    UniqueLock(const UniqueLock&) = delete;
    UniqueLock& operator=(const UniqueLock&) = delete;

    void lock() ACQUIRE() {
        m_mutex.lock();
        m_owns = true;
    }

    void unlock() RELEASE() {
        m_owns = false;
        m_mutex.unlock();
    }

    bool owns_lock() const { return m_owns; }
    explicit operator bool() const { return m_owns; }

private:
    Mutex& m_mutex;
    bool m_owns = false;
};

} // namespace kestra::platform
