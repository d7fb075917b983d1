// Locks that say what they guard (thread_safety.h) and, in debug builds, keep to their library's lock order.
//
// On Windows a Mutex is the system's own slim lock, not the thread runtime's: that runtime keeps memory for each lock
// and for each thread that takes one, and a library that is unloaded would leave all of it behind.
#pragma once

#include "platform/thread_safety.h"

#include <atomic>
#include <cstdint>

#ifndef _WIN32
#include <mutex>
#endif

// Natively, debug builds abort when a thread takes locks against the order. The check notes for each thread the locks
// that it holds, in a thread_local without a destructor. Windows builds have none: a thread_local there belongs to the
// thread runtime, whose memory these locks are meant to keep out of, and the Windows builds are release builds.
#if !defined(NDEBUG) && !defined(_WIN32)
#define KESTRA_LOCK_ORDER_CHECKS 1
#else
#define KESTRA_LOCK_ORDER_CHECKS 0
#endif

namespace kestra::platform {

// Where a lock stands in its library's lock order: a thread may take a lock only while every lock that it holds has a
// lower level. The levels of a library's named locks are the rows of its table; a lock that the table does not name
// is a leaf, under which no other is taken, and the logs come after even those.
struct LockRank {
    unsigned level;
    const char* name;
};

inline constexpr LockRank LEAF_LOCK{1000, "a leaf lock"};
inline constexpr LockRank LOG_LOCK{2000, "the log"};

class CAPABILITY("mutex") Mutex {
public:
    // A leaf.
    constexpr Mutex() noexcept = default;

    explicit constexpr Mutex(LockRank rank) noexcept
#if KESTRA_LOCK_ORDER_CHECKS
        : m_rank(rank)
#endif
    {
        static_cast<void>(rank);
    }

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() ACQUIRE();
    bool try_lock() TRY_ACQUIRE(true);
    void unlock() RELEASE();

private:
#if KESTRA_LOCK_ORDER_CHECKS
    // lock_order.cpp
    void checkOrder() const;
    void noteLocked() const;
    void noteUnlocked() const;

    LockRank m_rank = LEAF_LOCK;
#else
    void checkOrder() const {}
    void noteLocked() const {}
    void noteUnlocked() const {}
#endif

#ifdef _WIN32
    void* m_lock = nullptr; // an SRWLOCK
#else
    std::mutex m_lock;
#endif
};

// Taken again by the thread that holds it, which then releases it as often. Only the first time keeps to the order.
class CAPABILITY("mutex") RecursiveMutex {
public:
    constexpr RecursiveMutex() noexcept = default;
    explicit constexpr RecursiveMutex(LockRank rank) noexcept : m_mutex(rank) {}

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
