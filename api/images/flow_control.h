#pragma once

#include "api/commands/channel.h"
#include "api/images/image_fifo.h"
#include "api/lock_order.h"
#include "api/status.h"
#include "platform/mutex.h"
#include "platform/stop_token.h"

#include <atomic>

namespace kestra::api {

// Who holds the scanner. It is braked when the application holds the scan or the FIFO has reached its limit, and goes
// on when neither is so any longer. The application's hold also stops the delivery of images; the FIFO keeps that flag.
//
// The brake mutex is held across the command that changes the flags, so it comes before the channel's locks. The
// dispatcher, which has to answer that command, never takes it.
class FlowControl {
public:
    static constexpr uint32_t DEFAULT_LIMIT = 8;
    static constexpr uint32_t MAX_LIMIT = 512;

    FlowControl(Channel& channel, ImageFifo& fifo, const Status& status)
        : m_channel(channel), m_fifo(fifo), m_status(status) {}

    void setLimit(uint32_t images) { m_limit = images; }

    uint32_t ScanBreak();
    uint32_t ScanContinue();

    // The body of the flow-control thread. A command that fails is tried again when the FIFO has changed.
    void run(const platform::StopToken& stop);

    // For the dispatcher, before it completes the command.
    void brakeRefused();

    // For the dispatcher: the scanner has carried out a command that had timed out and so counted as failed. The
    // flow-control thread takes it back unless it is wanted by now.
    void obeyedLate(bool braked);

    // Clears all holds without telling the scanner. The channel must be closed, or this may wait for a command.
    void reset();

private:
    void follow(uint32_t images);
    uint32_t setBraked(bool braked) REQUIRES(m_brakeMutex);

    Channel& m_channel;
    ImageFifo& m_fifo;
    const Status& m_status;
    std::atomic<uint32_t> m_limit = DEFAULT_LIMIT;

    platform::Mutex m_brakeMutex{lock_order::BRAKE};
    std::atomic<bool> m_braked = false; // also set by the dispatcher, which never takes the brake mutex
    bool m_flowHold GUARDED_BY(m_brakeMutex) = false;
};

} // namespace kestra::api
