#pragma once

#include "TW_DS/data_group.h"
#include "TW_DS/lock_order.h"
#include "TW_DS/manager/notifier.h"
#include "platform/mutex.h"

#include <deque>
#include <functional>

namespace kestra::twain {

// Keeps the events that the application has selected until it fetches them, across jobs and even across a close. Each
// is announced once. One that is not would make an application that fetches one for each notification lag for good.
class DatDeviceEvents final : public DataArgument<TW_DEVICEEVENT> {
public:
    using Selection = std::function<bool(TW_UINT16 event)>;

    DatDeviceEvents(Notifier& notifier, Selection selection)
        : m_notifier(notifier), m_selection(std::move(selection)) {}

    TwainResult handle(TW_UINT16 message, TW_DEVICEEVENT* record) override;

    // For any thread.
    bool isEventEnabled(TW_UINT16 event) const { return m_selection(event); }
    void postEvent(TW_UINT16 event);

    // Drops the newest events, whose notifications are not going to be sent.
    void withdraw(size_t events);

private:
    Notifier& m_notifier;
    const Selection m_selection;
    platform::Mutex m_mutex{lock_order::DEVICE_EVENTS};
    std::deque<TW_UINT16> m_events GUARDED_BY(m_mutex);
};

} // namespace kestra::twain
