#pragma once

#include "logging/callback_log.h"
#include "transport/incoming_object.h"

#include <chrono>

namespace kestra::transport {

// The size of the host's reads. A shorter transfer means that the scanner had no more to send.
constexpr uint32_t TRANSFER_SIZE = 0x40000;

// Puts objects together from the transfers of the IN endpoint. An object begins with a transfer of its own.
//
// After a bad first transfer, the rest of that object looks like more bad first transfers. Only the first is reported,
// until a good header shows that host and scanner are in step again.
class Reassembler {
public:
    using Time = std::chrono::steady_clock::time_point;

    explicit Reassembler(const CallbackLog& log, uint32_t transferSize = TRANSFER_SIZE)
        : m_log(log), m_transferSize(transferSize) {}

    // Gives the object that this transfer completes, or the report of a fault, or nothing.
    std::optional<Received> take(Bytes transfer, Time now);

    // Forgets the object in progress, because a transfer of it may have been lost.
    void dropObject() { m_object.reset(); }

private:
    std::optional<Received> takeFirst(Bytes transfer, Time now);
    std::optional<Received> takeContinuation(Bytes transfer, Time now);
    uint32_t checkFirst(Bytes transfer) const;
    std::optional<Received> refuse(uint32_t error, Bytes transfer);
    std::optional<Received> completedObject();
    IncomingObject endObject();

    void logSummary(Bytes transfer) const;
    void logDump(Bytes transfer) const;

    const CallbackLog& m_log;
    uint32_t m_transferSize;
    std::optional<IncomingObject> m_object;
    Time m_started;
    bool m_outOfStep = false;
};

} // namespace kestra::transport
