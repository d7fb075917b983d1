/*
 * Keeps the state of a scan and moves its images from the callback's queue through the current
 * sheet to the queue for the host. Control messages set the scanner state, `scanStatus` and the
 * requests to stop, while noteArrival counts sheets as their images come in. DocState puts all of
 * this into one answer, with waiting sheets ahead of failures. The functions take no lock
 * themselves: callers reach them through the Monitor's access, and must check canAssemble or
 * docCount before they take something from a queue.
 */
#include "isis/bridge/scan/flow_state.h"

#include <cinttypes>
#include <iterator>
#include <utility>

namespace kestra::isis {
namespace {

// A held scanner is released when no more sheets than these are waiting.
constexpr size_t RELEASE_AT = 2;

// The value with which the scanner's control application says that it is scanning.
constexpr uint32_t CTRLAPP_SCANNING = 8;

// By FlowState::Phase.
constexpr const char* PHASE_NAMES[] = {"Idle", "Starting", "Scanning", "Abandoned"};
// Abandoned has to stay the last phase, or this check no longer proves that each phase has a name.
static_assert(std::size(PHASE_NAMES) == static_cast<size_t>(FlowState::Phase::Abandoned) + 1);

} // namespace

// ---- The phase ----

FlowState::Phase FlowState::nextPhase(Event event) const {
    // Only a new connection leads out of Abandoned, so a late report of scanning from the old scan
    // cannot revive it.
    if (m_phase == Phase::Abandoned)
        return event == Event::Connected ? Phase::Idle : Phase::Abandoned;
    switch (event) {
    case Event::Begun:
        return Phase::Starting;
    case Event::ScannerScans:
        return Phase::Scanning;
    case Event::Stopped:
        // A scan that has been begun while the stop ran has yet to start.
        return startRequested ? m_phase : Phase::Idle;
    case Event::GivenUp:
        return Phase::Abandoned;
    case Event::Connected:
        break;
    }
    return m_phase;
}

void FlowState::take(Event event) {
    const Phase next = nextPhase(event);
    if (next == m_phase)
        return;
    // A line for each would crowd the ordinary log, and they serve only to follow a race.
    if (m_context.log.enabled(LOG_ENTER_LEAVE))
        m_context.log("[Flow] %s -> %s", PHASE_NAMES[static_cast<size_t>(m_phase)],
                      PHASE_NAMES[static_cast<size_t>(next)]);
    m_phase = next;
}

bool FlowState::endScan() {
    take(Event::Stopped);
    return std::exchange(m_scanStarted, false);
}

// ---- The scan ----

void FlowState::takeControlMessage(uint32_t type, uint32_t value, std::string_view text) {
    if (type == CTYPE_ERROR) {
        lastError = value;
        if (value <= ERR_NOT_CONNECTED)
            m_state.connected = false;
    } else if (type == CTYPE_STATUS) {
        takeScannerState(value);
    } else if (type == CTYPE_COMMAND_CTRLAPP && value == CTRLAPP_SCANNING) {
        // Handled like the scanner's own status message, so the phase and `scanStatus` follow here
        // as well.
        takeScannerState(KES_STATE_SCANNING);
    } else if (type == CTYPE_CONFIG_DONE && configState == Dialog::Waiting) {
        // An empty answer counts as a failure. An answer that comes while no dialog is waiting is
        // ignored.
        configState = text.empty() ? Dialog::Failed : Dialog::Answered;
        configText = text;
    } else if (type == CTYPE_CONFIG_ERROR) {
        configState = Dialog::Failed;
    } else if (type == CTYPE_FEEDER) {
        feederState = value;
    } else if (type >= CTYPE_SCANERROR_UNKNOWN && type <= CTYPE_SCANERROR_DOUBLEFEED) {
        // Only remembered here. The next "not ready" turns it into the status, so the error has to
        // arrive before that.
        m_scanErrorType = type;
    }
}

void FlowState::takeScannerState(uint32_t state) {
    // The former state is needed below, where "ready" means different things after "not ready" and
    // after "scanning".
    const uint32_t before = m_state.scannerState.exchange(state);
    std::atomic<int>& status = m_state.scanStatus;
    switch (state) {
    case KES_STATE_OFFLINE:
        m_state.connected = false;
        status = -ERR_NOT_CONNECTED;
        break;
    case KES_STATE_READY:
        // Between the operator's starts the scan goes on.
        if (m_plan.manualFeed &&
            (before == KES_STATE_NOT_READY || (before == KES_STATE_SCANNING && m_sheetsOutstanding != 0))) {
            // With a plan of 3 sheets, 2 are outstanding after the first, and the scan stays busy;
            // after the third, 0 are left and it ends. A plan of 0 sheets counts down to -1, -2
            // and so on, never back to 0, so it stays busy too.
            status = SCAN_BUSY;
        } else if (status == SCAN_BUSY) {
            SignalScanStop();
            status = SCAN_ENDED;
        }
        break;
    case KES_STATE_NOT_READY:
        if (m_scanErrorType) {
            status = -static_cast<int>(m_scanErrorType);
            stopRequested |= m_scanStarted; // the stop reads the counters back, or the next scan would repeat them
        } else {
            // An ended scan stays ended until the host has been told. Other values, an earlier
            // failure code among them, go back to idle.
            status = status == SCAN_BUSY || status == SCAN_ENDED ? SCAN_ENDED : SCAN_IDLE;
        }
        break;
    case KES_STATE_SCANNING:
        take(Event::ScannerScans);
        status = SCAN_BUSY;
        break;
    }
}

Status FlowState::DocState() const {
    if (!m_docQueue.empty())
        return DOC_READY;
    if (hasSheets())
        return DOC_BUSY;
    // The first code that is set wins, so a failure in taking or assembling images hides one of
    // the transport.
    for (const uint32_t error : {imageCallbackError, m_docTaskError, lastError}) {
        if (error)
            return statusOf(error);
    }
    // Read once, so that the tests and the answer use the same value. Failures are stored as
    // negative codes and get their sign back below.
    const int status = m_state.scanStatus;
    if (status == SCAN_ENDED && m_imageLost)
        return statusOf(DRV_ERROR_BUFFEROVERRUN);
    return status >= 0 ? Status::value(status) : statusOf(static_cast<uint32_t>(-status));
}

void FlowState::ResetScanResult() {
    lastError = imageCallbackError = m_docTaskError = m_scanErrorType = 0;
    transferAbort = m_imageLost = false;
    m_state.scanStatus = SCAN_IDLE;
}

void FlowState::beginScan(ScanPlan plan) {
    m_plan = std::move(plan);
    m_sheetsOutstanding = m_plan.sheets;
    // Without this, a first image with the same seqId as the last one of the previous scan would
    // not count as a new sheet.
    m_lastSeqId.reset();
    m_scanEndDeadline = {};
    scanAheadActive = m_plan.scanAhead;
    m_scanStarted = true;
    take(Event::Begun);
}

void FlowState::SignalScanStop() {
    stopRequested = true;
    scanAheadActive = false;
    m_scanEndDeadline = std::chrono::steady_clock::now() + m_context.timeouts.scanEnd;
}

bool FlowState::hasJustEnded() const {
    return DocState() == DOC_ENDED && std::chrono::steady_clock::now() < m_scanEndDeadline;
}

// ---- The images ----

Arrival FlowState::noteArrival(const ImageProperties_t& header) {
    const uint64_t seqId = header.seqId;
    const uint32_t side = header.side;
    // The side is noted before the sheet is compared, so it is up to date on every path. Images 7
    // front, 7 front and 7 back give NewSheet, SameSide and NewSide.
    const bool sameSide = std::exchange(m_lastSide, side) == side;
    if (std::exchange(m_lastSeqId, seqId) == seqId)
        return sameSide ? Arrival::SameSide : Arrival::NewSide;

    // Sheets are counted here, because the scanner's "ready" may well overtake DocTsk.
    --m_sheetsOutstanding;
    return Arrival::NewSheet;
}

void FlowState::noteLostImage() {
    m_imageLost = true;
    SignalScanStop();
}

void FlowState::assembleImage() try {
    ScannedImage image = std::move(m_imageQueue.front());
    m_imageQueue.pop_front();

    // Copied now, because the image is moved into the record before the last log line needs the
    // number.
    const uint64_t seqId = image.properties().seqId;
    // The first image of another sheet closes the current one, even if that still lacks images.
    if (m_currentDoc && m_currentDoc->seqId != seqId) {
        m_context.log("[DocTsk] seqID changed %" PRId64 " %" PRId64, m_currentDoc->seqId, seqId);
        finishDoc();
    }
    if (!m_currentDoc)
        startDoc(image.properties());

    if (!m_currentDoc->add(std::move(image)))
        m_context.log("[DocTsk] Duplicate image");
    if (m_currentDoc->imagesReceived >= m_plan.expectedImages) {
        m_context.log("[DocTsk] Page ready %" PRId64 "  %d %d", seqId, m_currentDoc->imagesReceived,
                      m_plan.expectedImages);
        finishDoc();
    }
} catch (const std::bad_alloc&) {
    // The finished sheets are still handed out. Whatever follows the gap is dropped.
    m_context.log("[DocTsk] Error OUT OF MEMORY");
    transferAbort = true;
    m_docTaskError = DRV_ERROR_NOMEM;
    m_imageQueue.clear();
    m_currentDoc.reset();
}

// Writes into the image's own buffer, which add() reads afterwards.
void FlowState::startDoc(ImageProperties_t& header) {
    if (m_state.emulatorMode)
        fillEmulatorHeader(header, m_plan.profile);
    m_currentDoc = std::make_unique<DocRecord>(header);
}

void FlowState::finishDoc() {
    // The move leaves m_currentDoc null, which makes the next image start a new sheet.
    m_docQueue.push_back(std::move(m_currentDoc));
}

void FlowState::finishAbandonedDoc() {
    // A scanner whose cable has been pulled is still thought to be scanning.
    const bool moreMayCome = !m_imageQueue.empty() || (m_state.scannerState == KES_STATE_SCANNING && m_state.connected);
    // Images still in the queue may belong to this sheet; they can be waiting there just because
    // the DocQueue is full.
    if (!m_currentDoc || moreMayCome)
        return;
    m_context.log("[DocTsk] Timeout %" PRId64, m_currentDoc->seqId);
    finishDoc();
}

std::unique_ptr<DocRecord> FlowState::takeDoc() {
    std::unique_ptr<DocRecord> doc = std::move(m_docQueue.front());
    m_docQueue.pop_front();
    return doc;
}

void FlowState::ClearAllDocs() {
    transferAbort = true;
    m_imageQueue.clear();
    for (std::unique_ptr<DocRecord>& doc : m_docQueue)
        ClearDoc(doc, m_context.log);
    m_docQueue.clear();
    ClearDoc(m_currentDoc, m_context.log);
}

bool FlowState::wantsHold() const {
    // The two limits keep the scanner from being held and released for every sheet. With
    // maxBuffers at 40 the hold starts at 40 finished sheets and lasts until only 2 are left. With
    // maxBuffers at 2 or less it starts at 3.
    return !transferAbort && drainers == 0 && docCount() > RELEASE_AT && (breakHeld || docCount() >= maxBuffers);
}

void ClearDoc(std::unique_ptr<DocRecord>& doc, const BridgeLog& log) {
    if (doc)
        log(" ClearDoc %" PRId64, doc->seqId);
    doc.reset();
}

} // namespace kestra::isis
