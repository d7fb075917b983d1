// What all parts of the bridge share.
//
// They report a failure in one of two ways. A `uint32_t` is a result code of the API or the driver, and a Status is
// what the host is answered; statusOf turns the one into the other. Only the dispatcher adds the host's error id to a
// Status.
#pragma once

#include "isis/bridge/bridge_log.h"
#include "isis/bridge/driver_state.h"
#include "isis/common/driver_init_block.h"
#include "isis/common/result_codes.h"
#include "isis/common/settings.h"

#include <chrono>

namespace kestra::isis {

struct Timeouts {
    std::chrono::milliseconds commandGuard{10'000}; // for another thread's API call to end
    std::chrono::milliseconds scannerState{10'000}; // for the scanner to reach the state that it was told to
    std::chrono::milliseconds request{20'000};      // for ScanTsk to carry out a start or a stop
    std::chrono::milliseconds drain{1000};          // for the last images after a stop
    std::chrono::milliseconds missingImage{1000};   // for the rest of a sheet once the scanner stands still
    std::chrono::milliseconds scanEnd{1000};        // how long "no more pages" is the answer after a scan
};

struct Context {
    explicit Context(DriverInitBlock& initBlock, const Timeouts& limits = {})
        : block(initBlock), timeouts(limits), log(initBlock, state) {}

    DriverInitBlock& block;
    const Timeouts timeouts;
    DriverState state;
    const BridgeLog log;
    Settings settings; // the host's thread alone uses them
};

} // namespace kestra::isis
