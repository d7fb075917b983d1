#pragma once

#include "isis/common/driver_init_block.h"

namespace kestra::test {

// Answers for a library that has the bridge's exports, so that a test sees the shell from behind.
class BridgeProbe {
public:
    virtual int32_t init(isis::DriverInitBlock& block) = 0;
    virtual void deInit() = 0;
    virtual isis::Status process(uint32_t message, isis::Param p1, isis::Param p2) = 0;

protected:
    ~BridgeProbe() = default;
};

extern "C" void SetProbe(BridgeProbe* probe);

} // namespace kestra::test
