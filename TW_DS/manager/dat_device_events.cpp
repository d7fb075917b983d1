/*
 * Queues device events and pairs each with one MSG_DEVICEEVENT. MSG_GET takes the oldest from the
 * front, while withdraw() trims the newest from the back.
 */
#include "TW_DS/manager/dat_device_events.h"

#include "TW_DS/log.h"
#include "TW_DS/twain/names.h"

#include <algorithm>

namespace kestra::twain {

TwainResult DatDeviceEvents::handle(TW_UINT16 message, TW_DEVICEEVENT* record) {
    if (message != MSG_GET)
        return failure(TWCC_BADPROTOCOL);
    const platform::Lock lock(m_mutex);
    if (m_events.empty())
        return failure(TWCC_SEQERROR);
    if (!record)
        return failure(TWCC_BADVALUE);
    record->Event = m_events.front();
    m_events.pop_front();
    return success();
}

void DatDeviceEvents::postEvent(TW_UINT16 event) {
    if (!isEventEnabled(event))
        return;
    const platform::Lock lock(m_mutex);
    m_events.push_back(event);
    logInfo("Device Event ", twdeName(event), " added");
    // The lock is still held, so the event taken back is the one just added.
    if (!m_notifier.post(MSG_DEVICEEVENT))
        m_events.pop_back();
}

void DatDeviceEvents::withdraw(size_t events) {
    const platform::Lock lock(m_mutex);
    // With 3 events queued and 5 to drop, the minimum leaves 0 instead of wrapping round.
    m_events.resize(m_events.size() - std::min(events, m_events.size()));
}

} // namespace kestra::twain
