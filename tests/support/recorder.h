#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kestra::test {

// How long a test waits for something that should happen at once. Only a failing test ever waits it out.
constexpr std::chrono::seconds PATIENCE{60};

// Collects what other threads report, and lets a test wait for it. A wait that runs out of patience throws.
template <class Event>
class Recorder {
public:
    void add(Event event) {
        const std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
        m_changed.notify_all();
    }

    // Waits for the oldest event and removes it.
    Event take() {
        std::unique_lock lock(m_mutex);
        await(lock, [&] { return !m_events.empty(); });
        Event event = std::move(m_events.front());
        m_events.erase(m_events.begin());
        return event;
    }

    // Waits until an event matches, and returns the first that does.
    template <class Predicate>
    Event waitFor(Predicate matches) const {
        std::unique_lock lock(m_mutex);
        await(lock, [&] { return std::ranges::any_of(m_events, matches); });
        return *std::ranges::find_if(m_events, matches);
    }

    // Waits until there are at least `count` events, and returns all.
    std::vector<Event> waitForCount(size_t count) const {
        std::unique_lock lock(m_mutex);
        await(lock, [&] { return m_events.size() >= count; });
        return m_events;
    }

    std::vector<Event> all() const { return waitForCount(0); }

    void clear() {
        const std::lock_guard lock(m_mutex);
        m_events.clear();
    }

private:
    template <class Condition>
    void await(std::unique_lock<std::mutex>& lock, Condition condition) const {
        if (!m_changed.wait_for(lock, PATIENCE, condition))
            throw std::runtime_error("The awaited event did not come.");
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Event> m_events;
};

// For a condition that no event announces, such as the existence of a file. Tells whether it came true.
template <class Condition>
[[nodiscard]] bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace kestra::test
