#include "api/status.h"

namespace kestra::api {
namespace {

constexpr const char* STATE_NAMES[] = {"Scanner Offline", "Ready for Scan", "Not Ready for Scan", "", "Scanning"};

} // namespace

// Applies the update and works out the reported state in one step, so that no stale reading can be stored last.
void Status::change(auto&& update) {
    imagesInFifo(); // for its log line
    platform::UniqueLock lock(m_mutex);
    update();
    const bool busy = m_fifo.size() != 0 || m_announced != 0 || m_aheadOfNotices != 0;
    const uint32_t state = busy ? uint32_t{KES_STATE_SCANNING} : m_scannerState.load();
    if (m_reportedState.exchange(state) == state)
        return;

    m_unreported.push_back(state);
    if (std::exchange(m_reporting, true))
        return;
    while (!m_unreported.empty()) {
        const uint32_t next = m_unreported.front();
        m_unreported.pop_front();
        lock.unlock();
        m_callbacks.notify(CTYPE_STATUS, next, STATE_NAMES[next]);
        lock.lock();
    }
    m_reporting = false;
}

void Status::open() {
    const platform::Lock lock(m_mutex);
    m_open = true;
}

void Status::close() {
    change([&]() REQUIRES(m_mutex) {
        m_open = false;
        m_scannerState = KES_STATE_OFFLINE;
    });
}

void Status::reset() {
    iccFront = iccBack = false;
    change([&]() REQUIRES(m_mutex) {
        m_open = false;
        m_scannerState = KES_STATE_OFFLINE;
        m_announced = m_aheadOfNotices = 0;
    });
}

void Status::setScannerState(uint32_t state) {
    change([&]() REQUIRES(m_mutex) {
        if (m_open)
            m_scannerState = state;
    });
}

void Status::setAnnounced(uint32_t images) {
    change([&]() REQUIRES(m_mutex) {
        if (m_open)
            m_announced = images;
    });
}

void Status::imageArrived() {
    const platform::Lock lock(m_mutex);
    if (m_open)
        ++m_aheadOfNotices;
}

void Status::noticesCaughtUp() {
    change([&]() REQUIRES(m_mutex) { m_aheadOfNotices -= m_aheadOfNotices != 0; });
}

void Status::ReportScannerState() {
    change([] {});
}

uint32_t Status::imagesInFifo() const {
    const uint32_t count = m_fifo.size();
    m_log(3, "Images Available: %u\n", count);
    return count;
}

} // namespace kestra::api
