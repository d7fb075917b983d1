#pragma once

#include "isis/bridge/scan/document_flow.h"

#include <functional>

namespace kestra::isis {

// Starts and stops the scanner. Either takes several commands with waits in between, and a stop is also due when a scan
// ends while the host is busy elsewhere, so a thread of its own carries them out: a start before a stop, one at a time.
//
// Every wait has a time limit, and ends early when the transport fails, the scanner goes offline or the thread is to
// stop. The one exception is ScanStop in the API, which a disconnect ends.
class ScanControl {
public:
    // `followUp` runs on ScanTsk after the stop that ends a scan.
    ScanControl(Context& context, ScannerLink& link, DocumentFlow& flow, std::function<void()> followUp)
        : m_context(context), m_link(link), m_flow(flow), m_followUp(std::move(followUp)) {}

    // ---- For the host's thread, which must hold no lock. Each answers a status. ----

    // Waits until ScanTsk has nothing left to do.
    Status awaitIdle();

    Status RequestScanStart(ScanPlan plan);

    // Drops all sheets, and leaves the scanner not ready.
    Status RequestScanStop();

    // ---- The body of the thread ----

    void ScanTsk(const platform::StopToken& stop) noexcept;

private:
    using Condition = std::function<bool(const FlowState&)>;

    uint32_t startScan(const platform::StopToken& stop);
    uint32_t makeReady(const platform::StopToken& stop);
    void stopScan(const platform::StopToken& stop);
    void haltScanner(const platform::StopToken& stop);
    void drainImages(const platform::StopToken& stop);

    uint32_t await(const platform::StopToken& stop, std::chrono::milliseconds time, const Condition& reached);
    uint32_t WaitScannerState(const platform::StopToken& stop, uint32_t state);
    uint32_t WaitScanning(const platform::StopToken& stop, std::chrono::milliseconds time);

    Context& m_context;
    ScannerLink& m_link;
    DocumentFlow& m_flow;
    std::function<void()> m_followUp;
};

} // namespace kestra::isis
