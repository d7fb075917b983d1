// A request to stop, as std::stop_source, std::stop_token and std::stop_callback make one, but on the platform's own
// locks. The standard's asks the thread runtime which thread is calling, whenever a stop is requested and whenever a
// callback that a stop has run goes; on Windows the runtime then keeps a record of that thread, which a library that
// is unloaded leaves behind.
//
// Unlike the standard's, a token does not keep its source alive: the source must outlive every token and callback. A
// callback takes none of the platform's locks: it may run while its owner, under such a lock, waits for it to end.
#pragma once

#include "platform/mutex.h"
#include "platform/thread_id.h"

#include <atomic>
#include <utility>

namespace kestra::platform {

class StopSource;

// A callback's place in the list of its source.
class StopRegistration {
protected:
    using Invoke = void (*)(StopRegistration&) noexcept;

    explicit StopRegistration(Invoke invoke) noexcept : m_invoke(invoke) {}
    StopRegistration(const StopRegistration&) = delete;
    StopRegistration& operator=(const StopRegistration&) = delete;

    // False when the stop has been requested already: the callback is then not in the list.
    bool enter(StopSource& source) noexcept;

    // Once this returns, the callback is neither in the list nor running on another thread.
    void leave() noexcept;

private:
    friend StopSource;

    const Invoke m_invoke;
    StopSource* m_source = nullptr;
    StopRegistration* m_previous = nullptr;
    StopRegistration* m_next = nullptr;
};

class StopToken {
public:
    // A token that is never stopped.
    StopToken() noexcept = default;

    bool stop_requested() const noexcept;
    bool stop_possible() const noexcept { return m_source != nullptr; }

private:
    friend StopSource;
    template <class Callback>
    friend class StopCallback;

    explicit StopToken(StopSource* source) noexcept : m_source(source) {}

    StopSource* m_source = nullptr;
};

class StopSource {
public:
    StopSource() noexcept = default;
    StopSource(const StopSource&) = delete;
    StopSource& operator=(const StopSource&) = delete;

    StopToken get_token() noexcept { return StopToken(this); }
    bool stop_requested() const noexcept { return m_requested.load(std::memory_order_acquire); }

    // Runs the callbacks on this thread, one after the other, with no lock of the caller's taken. Tells whether this
    // was the first request.
    bool request_stop() noexcept;

private:
    friend StopRegistration;

    // They come after all others but the logs, since a callback registers under the lock that its wait waits with.
    Mutex m_mutex{LockRank{1500, "a stop request's callbacks"}};
    Mutex m_running{LockRank{1501, "a stop request's running callback"}}; // held while one runs
    std::atomic<bool> m_requested = false;
    StopRegistration* m_callbacks GUARDED_BY(m_mutex) = nullptr;
    std::atomic<StopRegistration*> m_current = nullptr; // the one that runs
    std::atomic<ThreadId> m_requester = 0;
};

inline bool StopToken::stop_requested() const noexcept {
    return m_source && m_source->stop_requested();
}

// Runs the callback when the stop is requested, or at once if it has been already.
template <class Callback>
class StopCallback : private StopRegistration {
public:
    StopCallback(const StopToken& token, Callback callback) noexcept
        : StopRegistration(&run), m_callback(std::move(callback)) {
        if (token.m_source && !enter(*token.m_source))
            m_callback();
    }

    ~StopCallback() { leave(); }

private:
    static void run(StopRegistration& registration) noexcept { static_cast<StopCallback&>(registration).m_callback(); }

    Callback m_callback;
};

} // namespace kestra::platform
