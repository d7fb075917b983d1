#pragma once

#include "isis/bridge/context.h"

#include <array>

namespace kestra::isis {

// One message, as the host has sent it.
struct Call {
    NextDriverEntry* descriptor = nullptr;
    uint32_t message = 0;
    Param p1 = 0;
    Param p2 = 0;

    Tag tag() const { return lowHalf(p1); }
};

// The bridge's place in the host's chain of drivers: the next driver of each level (driver, stack, page and zone), and
// the id that tells its errors from theirs. Other drivers and the host may call back, so hold no lock across a call.
class DriverChain {
public:
    explicit DriverChain(Context& context) : m_context(context) {}

    // A status of the bridge in the host's form. What another driver has answered is in that form already.
    Status answer(Status status) const { return status.withErrorId(m_errorId); }

    void setErrorId(uint16_t id) { m_errorId = id; }
    Status getString(const Call& call) const;

    // ---- Links and levels ----

    void unlinkAll() { m_nextDrivers = {}; }
    void leaveAllLevels() { m_driverLevel = 0; }
    void setNext(const NextDriverEntry* entry);
    const NextDriverEntry& next() const { return m_nextDrivers[m_driverLevel + 1]; }

    // Gives the host's descriptor an instance of its own.
    Status newInstance(NextDriverEntry& descriptor) const;

    // PIX_DRV_NSTACK, PIX_DRV_NPAGE and PIX_DRV_NZONE, and the end message of each.
    Status enterLevel(const Call& call);
    void leaveLevel(const Call& call);

    // ---- Passing on. Each answers the next driver's result, or 0 when there is none. ----

    Status forward(const Call& call) const;
    Status newData(const Call& call) const;
    Status passData(size_t size, uint8_t* buffer) const;

    // The driver that is told about a page, and a message of the bridge's own to it.
    NextDriverEntry forwardTarget() const;
    Status ForwardToNextDriver(const NextDriverEntry& target, uint16_t message, Param p1, Param p2) const;

private:
    static constexpr size_t ZONE_LEVEL = 3;

    Context& m_context;
    std::array<NextDriverEntry, ZONE_LEVEL + 2> m_nextDrivers{}; // the next driver of a level is at the level + 1
    size_t m_driverLevel = 0;
    uint16_t m_errorId = 0;
};

} // namespace kestra::isis
