#pragma once

#include <algorithm>
#include <mutex>
#include <thread>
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
            const std::lock_guard lock(m_set.m_mutex);
            m_set.m_threads.push_back(std::this_thread::get_id());
        }

        ~Member() {
            const std::lock_guard lock(m_set.m_mutex);
            m_set.m_threads.erase(std::ranges::find(m_set.m_threads, std::this_thread::get_id()));
        }

        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

    private:
        ThreadSet& m_set;
    };

    bool containsCaller() const {
        const std::lock_guard lock(m_mutex);
        return std::ranges::find(m_threads, std::this_thread::get_id()) != m_threads.end();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::thread::id> m_threads;
};

} // namespace kestra::api
