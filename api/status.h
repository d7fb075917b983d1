#pragma once

#include "api/callbacks.h"
#include "api/images/image_fifo.h"
#include "platform/mutex.h"

#include <atomic>
#include <deque>

namespace kestra::api {

// What the scanner has said about itself, and the state that the application is told: "scanning" for as long as images
// are announced or on their way, and otherwise the scanner's own.
//
// Each change is reported once and in order. Whoever finds a change reports it, unless another thread is reporting at
// that moment: that one then takes it along.
class Status {
public:
    Status(const CallbackLog& log, Callbacks& callbacks, const ImageFifo& fifo)
        : m_log(log), m_callbacks(callbacks), m_fifo(fifo) {}

    // Notices change the state only between these two. Closing reports "offline" once no image is on its way.
    void open();
    void close();

    // Forgets what belonged to the connection, and reports. The feeder values stay.
    void reset();

    // Both report.
    void setScannerState(uint32_t state);
    void setAnnounced(uint32_t images);

    // Images bypass the queue in which notices wait, so a sheet can be delivered before the "state scanning" that
    // preceded it has been read. Each image therefore also counts as on its way until the notices have caught up with
    // it; otherwise a batch would seem to end after its first image.
    void imageArrived();
    void noticesCaughtUp();

    // Tells the application when the state has changed. Call it with no lock held.
    void ReportScannerState();

    bool isOffline() const { return m_scannerState == KES_STATE_OFFLINE; }
    uint32_t reportedState() const { return m_reportedState; }
    uint32_t imagesInFifo() const;
    uint32_t imagesAvailable() const { return imagesInFifo() + m_announced; }

    std::atomic<uint32_t> feederLoaded = 0;
    std::atomic<uint32_t> nextFeederLoaded = 0;
    std::atomic<uint32_t> feederSide = 0;
    std::atomic<bool> iccFront = false;
    std::atomic<bool> iccBack = false;

private:
    void change(auto&& update) EXCLUDES(m_mutex);

    const CallbackLog& m_log;
    Callbacks& m_callbacks;
    const ImageFifo& m_fifo;

    // The atomics are written under the mutex and read without it.
    platform::Mutex m_mutex;
    std::atomic<uint32_t> m_scannerState = KES_STATE_OFFLINE;
    std::atomic<uint32_t> m_reportedState = KES_STATE_OFFLINE;
    std::atomic<uint32_t> m_announced = 0;
    uint32_t m_aheadOfNotices GUARDED_BY(m_mutex) = 0;
    bool m_open GUARDED_BY(m_mutex) = false;
    bool m_reporting GUARDED_BY(m_mutex) = false;
    std::deque<uint32_t> m_unreported GUARDED_BY(m_mutex);
};

} // namespace kestra::api
