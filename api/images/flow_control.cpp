/*
 * Application calls and a thread that watches the FIFO's size both end in setBraked, which sends a
 * command only if the wanted state differs from m_braked and records it only on success. Both hold
 * the brake mutex throughout, so their commands cannot interleave. The dispatcher's two methods do
 * without that mutex and touch just the atomic flag and the FIFO.
 */
#include "api/images/flow_control.h"

namespace kestra::api {

uint32_t FlowControl::ScanBreak() {
    const platform::Lock lock(m_brakeMutex);
    // Delivery pauses at once, not only when the scanner has answered.
    m_fifo.setHeld(true);
    const uint32_t result = setBraked(true);
    m_fifo.setHeld(result == ERR_NOERROR);
    return result;
}

uint32_t FlowControl::ScanContinue() {
    const platform::Lock lock(m_brakeMutex);
    // While the FIFO's limit holds the scanner, no command is sent and only delivery resumes; as
    // the FIFO drains, follow releases the brake.
    if (!m_flowHold) {
        if (const uint32_t failure = setBraked(false))
            return failure;
    }
    m_fifo.setHeld(false);
    return ERR_NOERROR;
}

void FlowControl::run(const platform::StopToken& stop) {
    uint32_t images = 0;
    while (const auto size = m_fifo.watchSize(images, stop)) {
        images = *size;
        if (!m_status.isOffline())
            follow(images);
    }
}

void FlowControl::follow(uint32_t images) {
    const platform::Lock lock(m_brakeMutex);
    if (images >= m_limit) {
        m_flowHold = setBraked(true) == ERR_NOERROR;
        return;
    }

    // Given up even if "continue" fails: an empty FIFO never changes again, and ScanContinue must be able to help.
    m_flowHold = false;
    // Below the limit, the brake stays on only if the application still holds delivery.
    setBraked(m_fifo.isHeld());
}

uint32_t FlowControl::setBraked(bool braked) {
    if (m_braked == braked)
        return ERR_NOERROR;
    const uint32_t result = m_channel.request(braked ? Command::Brake : Command::Continue).code;
    if (result == ERR_NOERROR)
        m_braked = braked;
    return result;
}

void FlowControl::brakeRefused() {
    m_braked = false;
    m_fifo.setHeld(false);
}

void FlowControl::obeyedLate(bool braked) {
    m_braked = braked;
    m_fifo.wakeWatcher();
}

void FlowControl::reset() {
    const platform::Lock lock(m_brakeMutex);
    m_braked = m_flowHold = false;
    m_fifo.setHeld(false);
}

} // namespace kestra::api
