/*
 * Delivers messages to the application on a worker thread, one at a time. post() sorts them into
 * m_queue by due time, and run() fetches each through awaitMessage() and calls the application
 * without holding the lock. During that call m_sender holds the worker's id, by which awaitIdle(),
 * callerIsInside() and release() know that a callback is running. release() joins the worker only
 * once stop() has closed the queue.
 */
#include "TW_DS/manager/notifier.h"

#include "TW_DS/log.h"

#include <algorithm>

namespace kestra::twain {

void Notifier::start() {
    if (!m_worker)
        m_worker.emplace([this](const platform::StopToken& stop) { run(stop); });
    const platform::Lock lock(m_mutex);
    m_open = true;
}

size_t Notifier::stop() {
    const platform::Lock lock(m_mutex);
    m_open = false;
    // Counted before the queue is emptied: these notifications will never go out, though their
    // events were queued elsewhere.
    const auto events = std::ranges::count(m_queue, MSG_DEVICEEVENT, &Message::message);
    m_queue.clear();
    return static_cast<size_t>(events);
}

void Notifier::awaitIdle(Duration patience) {
    platform::UniqueLock lock(m_mutex);
    // Called from inside a callback, this would wait for itself until the patience ran out.
    if (m_sender != platform::currentThreadId())
        m_changed.wait_for(lock, patience, [&]() REQUIRES(m_mutex) { return !m_sender; });
}

bool Notifier::callerIsInside() {
    const platform::Lock lock(m_mutex);
    return m_sender == platform::currentThreadId();
}

bool Notifier::release() {
    {
        // The lock ends with this block, because the worker needs it to finish and join() would
        // otherwise wait for ever.
        const platform::Lock lock(m_mutex);
        if (m_sender || m_open)
            return false;
    }
    join();
    return true;
}

bool Notifier::post(TW_UINT16 message, Duration delay, const char* logLine) {
    const platform::Lock lock(m_mutex);
    if (!m_open)
        return false;
    const auto due = Clock::now() + delay;
    // Inserts behind equal due times, which keeps the order of posting: a new 20 goes after the
    // last 20 in 10, 20, 20, 30.
    m_queue.insert(std::ranges::upper_bound(m_queue, due, {}, &Message::due), {message, due, logLine});
    m_changed.notify_all();
    return true;
}

void Notifier::cancelJobMessages() {
    const platform::Lock lock(m_mutex);
    std::erase_if(m_queue, [](const Message& waiting) { return waiting.message != MSG_DEVICEEVENT; });
}

void Notifier::run(const platform::StopToken& stop) {
    while (const auto next = awaitMessage(stop)) {
        try {
            m_application.notify(next->message);
            if (next->logLine)
                logInfo(next->logLine);
        } catch (...) {
            writeLogRecord(Severity::Error, "A notification ended with an exception");
        }
        // Reached after an exception too; otherwise m_sender would stay set and release() would
        // keep refusing.
        const platform::Lock lock(m_mutex);
        m_sender.reset();
        m_changed.notify_all();
    }
}

std::optional<Notifier::Message> Notifier::awaitMessage(const platform::StopToken& stop) {
    platform::UniqueLock lock(m_mutex);
    const auto isDue = [&]() REQUIRES(m_mutex) { return !m_queue.empty() && m_queue.front().due <= Clock::now(); };
    while (!stop.stop_requested()) {
        if (isDue()) {
            const Message next = m_queue.front();
            m_queue.pop_front();
            // Set under the same lock as the removal, so nobody can find the message gone and the
            // sender still idle.
            m_sender = platform::currentThreadId();
            return next;
        }
        if (m_queue.empty())
            m_changed.wait(lock, stop, [&]() REQUIRES(m_mutex) { return !m_queue.empty(); });
        else
            m_changed.wait_until(lock, stop, Clock::time_point(m_queue.front().due), isDue);
    }
    return std::nullopt;
}

} // namespace kestra::twain
