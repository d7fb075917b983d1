/*
 * Links the bridge to the drivers after it and passes messages to them through their entry points.
 * The slot at the current level plus one holds the driver that is called next; entering a level
 * has that driver fill the slot above, and leaving the level clears it again. An error of the
 * bridge's own gets its id through answer, while another driver's result is returned as it came.
 */
#include "isis/bridge/driver_chain.h"

#include "platform/memory.h"

#include <cinttypes>
#include <new>

namespace kestra::isis {
namespace {

// A forwarded message loses the flags above its number.
constexpr uint32_t MESSAGE_NUMBER_MASK = 0xFFF;

// enterLevel adds this to the stack, page and zone messages alike, so all three pairs must lie the
// same distance apart.
constexpr uint32_t NEW_TO_START = PIX_DRV_SSTACK - PIX_DRV_NSTACK;

// The start of the block whose address the host uses as the driver's handle. The rest is the host's.
struct InstanceBlock {
    static constexpr uint16_t SIZE = 532;

    // Must stay first: newInstance hands out its address as the handle, and that is then also the
    // address of the allocation.
    NextDriverEntry descriptor;
    uint16_t size = SIZE;
};

// Takes the driver by value: the call may come back and change the table.
Status send(NextDriverEntry driver, uint32_t message, Param p1, Param p2) {
    return driver.entry ? Status::fromWord(driver.entry(driver.handle, message, p1, p2)) : Status();
}

Status sendIfLinked(const NextDriverEntry& driver, uint32_t message, Param p1, Param p2) {
    return driver.handle ? send(driver, message, p1, p2) : Status();
}

} // namespace

// The low half of p1 names the driver and the high half the error, which is read as signed: 0xFFFF
// asks for error -1.
Status DriverChain::getString(const Call& call) const {
    if (const uint16_t id = lowHalf(call.p1); id != 0 && id != m_errorId)
        return sendIfLinked(next(), call.message, call.p1, call.p2);
    if (!call.p2)
        return answer(Status::error(ISIS_BAD_PARAMETER));
    m_context.block.errorText(static_cast<int16_t>(highHalf(call.p1)), pointerOf<char>(call.p2), ERROR_TEXT_SIZE);
    return Status();
}

void DriverChain::setNext(const NextDriverEntry* entry) {
    m_nextDrivers[m_driverLevel + 1] = entry ? *entry : NextDriverEntry();
}

Status DriverChain::newInstance(NextDriverEntry& descriptor) const {
    void* memory = platform::allocateLockedGlobal(InstanceBlock::SIZE);
    if (!memory)
        return Status::error(ISIS_NO_MEMORY);
    m_context.log("   PIX_DRV_NDRIVER allocated %d Bytes", InstanceBlock::SIZE);

    NextDriverEntry& instance = (new (memory) InstanceBlock)->descriptor;
    instance = {.entry = descriptor.entry, .handle = &instance, .reserved2 = descriptor.reserved2};
    descriptor.handle = &instance;
    return Status();
}

Status DriverChain::enterLevel(const Call& call) {
    if (!call.descriptor || !call.p2 || m_driverLevel == ZONE_LEVEL)
        return answer(Status::error(ISIS_BAD_PARAMETER));

    *pointerOf<NextDriverEntry>(call.p2) = *call.descriptor;
    if (const Status started = send(*call.descriptor, call.message + NEW_TO_START, 0, 0); started.failed())
        return started;

    // The next driver writes its descriptor for the new level into the table.
    const size_t level = std::min(m_driverLevel + 1, ZONE_LEVEL);
    // Set before the call, so that a message coming back during it already sees the new level.
    // Going from driver to stack, slot 1 is asked and writes slot 2, which next() then returns.
    m_driverLevel = level;
    const Status result = sendIfLinked(m_nextDrivers[level], call.message, call.p1, toParam(&m_nextDrivers[level + 1]));
    if (!result.failed())
        return Status();
    m_driverLevel = level - 1;
    return result;
}

void DriverChain::leaveLevel(const Call& call) {
    sendIfLinked(next(), call.message, call.p1, call.p2);
    if (m_driverLevel > 0) {
        // setNext works on the slot of the current level, so it must run before the level drops.
        // At the driver level, slot 1 stays linked.
        setNext(nullptr);
        --m_driverLevel;
    }
}

Status DriverChain::forward(const Call& call) const {
    return sendIfLinked(next(), call.message & MESSAGE_NUMBER_MASK, call.p1, call.p2);
}

Status DriverChain::newData(const Call& call) const {
    const Status result = send(next(), call.message, call.p1, call.p2);
    // Zero or a failure ends it here; after a positive result the host's descriptor is sent the
    // same parameters as PIX_DRV_SDATA.
    if (result.word() <= 0)
        return result;
    return call.descriptor ? send(*call.descriptor, PIX_DRV_SDATA, call.p1, call.p2)
                           : answer(Status::error(ISIS_BAD_PARAMETER));
}

Status DriverChain::passData(size_t size, uint8_t* buffer) const {
    if (!next().handle)
        return Status();
    m_context.block.timerStart();
    const Status result = send(next(), PIX_DRV_DATA, size, toParam(buffer));
    m_context.block.timerStop();
    return result;
}

NextDriverEntry DriverChain::forwardTarget() const {
    // Without a driver at this level, the setting allows a fall back to slot 1, the link of the
    // driver level.
    return !next().handle && m_context.settings.forwardToNext ? m_nextDrivers[1] : next();
}

Status DriverChain::ForwardToNextDriver(const NextDriverEntry& target, uint16_t message, Param p1, Param p2) const {
    if (!m_context.log.enabled(LOG_FORWARD))
        return send(target, message, p1, p2);

    const DriverInitBlock& block = m_context.block;
    if (!target.entry) {
        m_context.log(" No Forward => [C:xxxx] %s", block.messageTrace(message, p1, p2, 0));
        return Status();
    }
    block.timerStart();
    const Status result = send(target, message, p1, p2);
    block.timerStop();
    m_context.log("    Forward => [C:%" PRIXPTR "] %s", reinterpret_cast<uintptr_t>(target.entry),
                  block.messageTrace(message, p1, p2, result.word()));
    return result;
}

} // namespace kestra::isis
