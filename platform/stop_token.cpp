#include "platform/stop_token.h"

namespace kestra::platform {

bool StopRegistration::enter(StopSource& source) noexcept {
    const Lock lock(source.m_mutex);
    if (source.stop_requested())
        return false;
    m_source = &source;
    m_next = source.m_callbacks;
    if (m_next)
        m_next->m_previous = this;
    source.m_callbacks = this;
    return true;
}

// A callback that the request has taken out of the list may be running. Its runner holds the running lock throughout,
// and marks it as the current one before it lets go of the list.
void StopRegistration::leave() noexcept {
    if (!m_source)
        return;
    StopSource& source = *m_source;
    bool running = false;
    {
        const Lock lock(source.m_mutex);
        if (m_previous || source.m_callbacks == this) {
            (m_previous ? m_previous->m_next : source.m_callbacks) = m_next;
            if (m_next)
                m_next->m_previous = m_previous;
            return;
        }
        running = source.m_current.load() == this;
    }
    // Unless the callback itself is leaving.
    if (running && source.m_requester.load() != currentThreadId()) {
        const Lock wait(source.m_running);
    }
}

bool StopSource::request_stop() noexcept {
    UniqueLock lock(m_mutex);
    if (m_requested.exchange(true, std::memory_order_acq_rel))
        return false;
    m_requester = currentThreadId();
    while (StopRegistration* next = m_callbacks) {
        m_callbacks = next->m_next;
        if (m_callbacks)
            m_callbacks->m_previous = nullptr;
        next->m_next = nullptr;

        m_current = next;
        m_running.lock();
        lock.unlock();
        next->m_invoke(*next);
        m_current = nullptr;
        m_running.unlock();
        lock.lock();
    }
    return true;
}

} // namespace kestra::platform
