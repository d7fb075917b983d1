#pragma once

#include <kestra/api.h>

#include <atomic>

namespace kestra::isis {

// The values of `scanStatus`, which DocState answers as a Status. A negative `scanStatus` is minus the code of what
// ended the scan.
constexpr int SCAN_IDLE = 0;
constexpr int SCAN_BUSY = 1;
constexpr int SCAN_DOC_READY = 2; // only DocState answers this
constexpr int SCAN_ENDED = 3;

// The few words that every thread may read without a lock, the log among them.
struct DriverState {
    std::atomic<bool> connected = false;
    std::atomic<bool> emulatorMode = false;

    // Written only under the lock of the FlowState.
    std::atomic<uint32_t> scannerState = KES_STATE_OFFLINE;
    std::atomic<int> scanStatus = SCAN_IDLE;

    // A setup stored in the scanner is selected, which locks most tags. Written only by the BridgeProfile.
    std::atomic<bool> scannerSideProfile = false;
};

} // namespace kestra::isis
