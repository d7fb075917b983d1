#pragma once

#include "platform/mutex.h"
#include "platform/thread_id.h"

#include <algorithm>
#include <vector>

namespace kestra::api {

// The threads that are inside some stretch of code, so that a call from there can be refused before it deadlocks.
// A thread_local would do the same, but keep the library loaded.
class ThreadSet {
public:
    // The calling thread belongs to the set while a Member exists. Members may nest.
    class Member {
    public:
        explicit Member(ThreadSet& set) : m_set(set) {
            const platform::Lock lock(m_set.m_mutex);
            m_set.m_threads.push_back(platform::currentThreadId());
        }

        ~Member() {
            const platform::Lock lock(m_set.m_mutex);
            m_set.m_threads.erase(std::ranges::find(m_set.m_threads, platform::currentThreadId()));
        }

        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

    private:
        ThreadSet& m_set;
    };

    bool containsCaller() const {
        const platform::Lock lock(m_mutex);
        return std::ranges::find(m_threads, platform::currentThreadId()) != m_threads.end();
    }

private:
    mutable platform::Mutex m_mutex;
    std::vector<platform::ThreadId> m_threads GUARDED_BY(m_mutex);
};

} // namespace kestra::api
