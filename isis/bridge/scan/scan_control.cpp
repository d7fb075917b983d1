#include "isis/bridge/scan/scan_control.h"

#include "isis/bridge/scan/scanner_link.h"
#include "platform/worker.h"

#include <utility>

namespace kestra::isis {
namespace {

using namespace std::chrono_literals;

// Nothing announces that the API has no images left.
constexpr auto DRAIN_POLL = 100ms;

// How long the operator has to start the scanner.
std::chrono::milliseconds operatorTime(const ScanPlan& plan) {
    return plan.manualTimeout > 0s ? plan.manualTimeout : 60s;
}

} // namespace

// ---- The host's thread ----

Status ScanControl::awaitIdle() {
    auto flow = m_flow.lock();
    if (flow.waitFor(m_context.timeouts.request, [&] { return !flow->startRequested && !flow->stopRequested; }))
        return Status();
    m_context.log(" KesUsb3: ScanStop Timeout");
    return statusOf(DRV_ERROR_TIMEOUT);
}

Status ScanControl::RequestScanStart(ScanPlan plan) {
    m_flow.lock()->ResetScanResult();
    if (const uint32_t code = m_link.SetNumberOfSheets(plan.sheets))
        return statusOf(code);
    m_flow.updateHold();

    const auto time = m_context.timeouts.request + (plan.manualFeed ? operatorTime(plan) : 0ms);
    auto flow = m_flow.lock();
    flow->beginScan(std::move(plan));
    flow->startRequested = true;
    if (!flow.waitFor(time, [&] { return !flow->startRequested; })) {
        m_context.log(" KesUsb3: ScanStart Timeout");
        return statusOf(DRV_ERROR_TIMEOUT);
    }

    // A scanner that was running before has reported nothing new. A short scan may have ended, or failed, already.
    DriverState& state = m_context.state;
    if (state.scanStatus == SCAN_IDLE && state.scannerState == KES_STATE_SCANNING)
        state.scanStatus = SCAN_BUSY;
    return statusOf(flow->startResult);
}

Status ScanControl::RequestScanStop() {
    if (m_context.state.connected) {
        {
            const auto flow = m_flow.lock();
            flow->transferAbort = true;
            flow->stopRequested = true;
        }
        if (const Status status = awaitIdle())
            return status;
    }
    m_flow.ClearAllDocs();
    const auto flow = m_flow.lock();
    flow->ResetScanResult();
    if (!m_context.state.connected)
        flow->abandon();
    return Status();
}

// ---- ScanTsk ----

void ScanControl::ScanTsk(const platform::StopToken& stop) noexcept {
    while (true) {
        bool starting = false;
        {
            auto flow = m_flow.lock();
            flow.wait([&] { return flow->startRequested || flow->stopRequested; }, stop);
            if (stop.stop_requested())
                return;
            starting = flow->startRequested;
        }

        uint32_t startResult = DRV_ERROR_NOMEM;
        try {
            if (starting)
                startResult = startScan(stop);
            else
                stopScan(stop);
        } catch (const std::exception& error) {
            m_context.log("[ScanTsk] Error %s", error.what());
        }

        // A stop that was asked for during a stop, as when the scanner reported the end of its scan, is done with too.
        const auto flow = m_flow.lock();
        if (starting)
            flow->startResult = startResult;
        (starting ? flow->startRequested : flow->stopRequested) = false;
    }
}

uint32_t ScanControl::startScan(const platform::StopToken& stop) {
    const uint32_t state = m_context.state.scannerState;
    if (state == KES_STATE_SCANNING)
        return ERR_NOERROR;

    const bool manual = m_flow.lock()->plan().manualFeed;
    m_context.log(" KesUsb3: ScanStart %d", manual);
    if (manual ? state == KES_STATE_NOT_READY : state != KES_STATE_READY) {
        if (const uint32_t code = makeReady(stop))
            return code;
    }

    if (manual) {
        const auto time = operatorTime(m_flow.lock()->plan());
        uint32_t code = WaitScanning(stop, time);
        if (code == DRV_ERROR_TIMEOUT)
            code = DRV_ERROR_M_TIMEOUT;
        if (code)
            m_context.log(" KesUsb3: ScanManualStart Error Waiting  'Scanning' %s", ResultName(code));
        return code;
    }

    if (const uint32_t code = m_link.ScanStart())
        return code;
    const uint32_t code = WaitScanning(stop, m_context.timeouts.scannerState);
    if (code)
        m_context.log(" KesUsb3: ScanStart Error Waiting  'Scanning' %s", ResultName(code));
    return code;
}

uint32_t ScanControl::makeReady(const platform::StopToken& stop) {
    if (const uint32_t code = m_link.SetReady(true))
        return code;

    // An operator who is quick has started it before it is seen to be ready.
    const uint32_t code = await(stop, m_context.timeouts.scannerState, [&](const FlowState& flow) {
        return m_context.state.scannerState == KES_STATE_READY || flow.phase() == FlowState::Phase::Scanning;
    });
    if (code)
        m_context.log(" KesUsb3: ScanStart Error Waiting Ready to Scan %s", ResultName(code));
    return code;
}

void ScanControl::stopScan(const platform::StopToken& stop) {
    const DocumentFlow::Draining draining(m_flow);
    m_flow.updateHold();
    if (m_context.state.scannerState == KES_STATE_SCANNING)
        haltScanner(stop);
    drainImages(stop);

    if (m_link.SetReady(false) != ERR_NOERROR)
        return;
    if (const uint32_t code = WaitScannerState(stop, KES_STATE_NOT_READY)) {
        m_context.log(" KesUsb3: Error Waiting  'Not Ready for Scan' %s", ResultName(code));
        const auto flow = m_flow.lock();
        if (m_context.state.scannerState != KES_STATE_OFFLINE)
            m_context.state.scannerState = KES_STATE_NOT_READY;
    }

    if (m_flow.lock()->endScan())
        m_followUp();
}

void ScanControl::haltScanner(const platform::StopToken& stop) {
    // The scanner refuses when it has ended by itself and only its images are still on their way.
    if (m_link.ScanStop() != ERR_NOERROR)
        return;

    // After a jam it stands still without becoming ready.
    const uint32_t code = await(stop, m_context.timeouts.scannerState,
                                [&](const FlowState&) { return m_context.state.scannerState != KES_STATE_SCANNING; });
    if (code == ERR_NOERROR)
        return;
    m_context.log(" KesUsb3: ScanStop Error Waiting Ready to Scan %s", ResultName(code));
    const auto flow = m_flow.lock();
    if (m_context.state.scanStatus == SCAN_BUSY)
        m_context.state.scanStatus = -static_cast<int>(DRV_ERROR_TIMEOUT);
}

void ScanControl::drainImages(const platform::StopToken& stop) {
    const auto deadline = std::chrono::steady_clock::now() + m_context.timeouts.drain;
    while (m_link.ImagesAvailable() > 0 && std::chrono::steady_clock::now() < deadline) {
        if (!platform::sleepFor(stop, DRAIN_POLL))
            return;
    }
}

// Offline counts as reached: the host learns of it through `scanStatus`.
uint32_t ScanControl::await(const platform::StopToken& stop, std::chrono::milliseconds time, const Condition& reached) {
    auto flow = m_flow.lock();
    const auto succeeded = [&] { return reached(*flow) || m_context.state.scannerState == KES_STATE_OFFLINE; };
    flow.waitFor(
        time, [&] { return succeeded() || flow->lastError; }, stop);
    if (succeeded())
        return ERR_NOERROR;
    return flow->lastError ? flow->lastError : DRV_ERROR_TIMEOUT;
}

uint32_t ScanControl::WaitScannerState(const platform::StopToken& stop, uint32_t state) {
    return await(stop, m_context.timeouts.scannerState,
                 [&](const FlowState&) { return m_context.state.scannerState == state; });
}

// There is no point in waiting once the scanner has reported a fault, or the host has given the scan up.
uint32_t ScanControl::WaitScanning(const platform::StopToken& stop, std::chrono::milliseconds time) {
    return await(stop, time, [&](const FlowState& flow) {
        return flow.phase() == FlowState::Phase::Scanning || m_context.state.scanStatus < 0 || flow.transferAbort;
    });
}

} // namespace kestra::isis
