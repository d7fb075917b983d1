/*
 * Hands a blocking command to a worker thread and lets the caller wait a limited time for the
 * result. m_waiting carries the request there and the answer back: stop() sets it, and run()
 * clears it once the result is stored. Both sides wait on the same condition variable.
 */
#include "TW_DS/scanner/scan_stopper.h"

#include <kestra/api.h>

#include <utility>

namespace kestra::twain {

ScanStopper::ScanStopper(std::function<uint32_t()> command, std::chrono::milliseconds patience)
    : m_command(std::move(command)), m_patience(patience),
      m_worker([this](const platform::StopToken& end) { run(end); }) {}

uint32_t ScanStopper::stop() {
    platform::UniqueLock lock(m_mutex);
    // A stop that finds an earlier one unanswered returns at once and does not queue a second
    // command.
    if (std::exchange(m_waiting, true))
        return ERR_TIMEOUT;
    m_changed.notify_all();
    return m_changed.wait_for(lock, m_patience, [&]() REQUIRES(m_mutex) { return !m_waiting; }) ? m_result
                                                                                                : uint32_t{ERR_TIMEOUT};
}

bool ScanStopper::isWaiting() const {
    const platform::Lock lock(m_mutex);
    return m_waiting;
}

void ScanStopper::run(const platform::StopToken& end) {
    platform::UniqueLock lock(m_mutex);
    while (m_changed.wait(lock, end, [&]() REQUIRES(m_mutex) { return m_waiting; })) {
        // The command may block for long. Without the unlock, isWaiting() and a stop() whose
        // patience has run out would block with it.
        lock.unlock();
        const uint32_t result = m_command();
        lock.lock();
        m_result = result;
        m_waiting = false;
        m_changed.notify_all();
    }
}

} // namespace kestra::twain
