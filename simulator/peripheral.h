// Where the simulated USB bus and the firmware behind its endpoints meet.
#pragma once

#include "protocol/bytes.h"

#include <stop_token>
#include <vector>

namespace kestra::simulator {

// The IN endpoint. Any thread may call, also from inside a Peripheral's functions.
class HostLink {
public:
    // Queues one object behind the earlier ones and returns at once. The host's reads take it in as they come, and a
    // short read ends it. Without a host it is lost.
    virtual void send(std::vector<uint8_t> object) = 0;

    // Waits until all that was sent lies in the host's reads, and tells whether it does: the host may be gone, or a
    // stop be requested first.
    virtual bool waitUntilSent(const std::stop_token& stop) = 0;

protected:
    ~HostLink() = default;
};

// The bus calls these on the host's threads, and holds no lock while it does.
class Peripheral {
public:
    // The host has opened the device. The link lives as long as the simulator.
    virtual void open(HostLink& link) = 0;

    // The host has closed the device, perhaps while its library is being unloaded.
    virtual void close() = 0;

    // One transfer to the OUT endpoint: a block of an object, or the empty transfer that follows each block.
    virtual void receive(Bytes transfer) = 0;

protected:
    ~Peripheral() = default;
};

} // namespace kestra::simulator
