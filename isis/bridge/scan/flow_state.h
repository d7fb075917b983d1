#pragma once

#include "isis/bridge/context.h"
#include "isis/bridge/scan/document.h"
#include "isis/bridge/scan/image_log.h"
#include "profile/profile_data.h"

#include <deque>
#include <memory>

namespace kestra::isis {

// What a scan is started with.
struct ScanPlan {
    uint32_t sheets = 0; // 0: until the feeder is empty
    bool scanAhead = false;
    int expectedImages = 0;
    bool manualFeed = false; // the operator starts the scanner
    std::chrono::seconds manualTimeout{0};
    ProfileData profile;
};

// What DocState answers while it has no failure to report.
constexpr Status DOC_IDLE = Status::value(SCAN_IDLE);
constexpr Status DOC_BUSY = Status::value(SCAN_BUSY);
constexpr Status DOC_READY = Status::value(SCAN_DOC_READY);
constexpr Status DOC_ENDED = Status::value(SCAN_ENDED);

// Where a scan and its images stand. The API's threads, DocTsk, ScanTsk and the host's thread all meet here, under the
// lock of one Monitor, so a sheet is never out of sight between the queues. Nothing in here waits or calls the API.
//
//   image callback -> ImageQueue -> currentDoc -> DocQueue -> the host's thread
//
// The phase of the flow:
//
//   Idle, Scanning ----beginScan----> Starting ----the scanner reports scanning----> Scanning
//   Idle ----the scanner reports scanning, as one that was running before does----> Scanning
//   Starting, Scanning ----endScan, after the stop that has left the scanner not ready----> Idle
//   any ----abandon: the host gives the scan up without a connection----> Abandoned ----noteConnected----> Idle
//
// Scanning holds from the scanner's first report of scanning, however brief, which is what a start waits for. A scan
// that is begun while a stop runs has yet to start, and stays as it is when that stop ends. In Abandoned nothing could
// drain the API, and what it still delivers of the old scan is dropped; no scan is begun without a connection. Only
// take() changes the phase, and it logs every change at the log's most detailed level.
//
// `scanStatus` goes from SCAN_IDLE to SCAN_BUSY when a scan starts, and to SCAN_ENDED when the scanner stands still
// again, or to minus a code when it has failed or gone offline. ResetScanResult takes it back to SCAN_IDLE once the
// host has been told. The host hears of an end or a failure only after the last sheet that came before it.
//
// Lock order: Parameters or the hold, then the command guard, then this, then the log.
class FlowState {
public:
    // The most that either queue holds, except that the ImageQueue takes everything while it is being drained.
    static constexpr size_t QUEUE_SIZE = 40;

    enum class Phase { Idle, Starting, Scanning, Abandoned };
    enum class Dialog { Closed, Waiting, Answered, Failed };

    explicit FlowState(Context& context) : m_context(context), m_state(context.state) {}

    // ---- The scan ----

    void takeControlMessage(uint32_t type, uint32_t value, std::string_view text);

    // DOC_READY, else DOC_BUSY while a sheet is on its way, else the status of a failure, else `scanStatus`.
    Status DocState() const;

    Phase phase() const { return m_phase; }

    void ResetScanResult();
    void beginScan(ScanPlan plan);
    const ScanPlan& plan() const { return m_plan; }

    // For ScanTsk, once a stop has left the scanner not ready. Tells whether a scan was begun since the last such stop,
    // so that the counters are to be read back.
    bool endScan();

    // The host gives the scan up while there is no connection, and the next connection is made.
    void abandon() { take(Event::GivenUp); }
    void noteConnected() { take(Event::Connected); }

    // Asks ScanTsk for a stop without waiting for it, and starts the time in which the host is told "no more pages".
    void SignalScanStop();
    bool hasJustEnded() const;

    uint32_t feederState = 0;
    uint32_t lastError = 0;       // of the transport
    bool scanAheadActive = false; // the running scan was started for more than the page that the host asked for

    // ---- The requests that ScanTsk serves ----

    bool startRequested = false;
    bool stopRequested = false;
    uint32_t startResult = ERR_NOERROR;

    // ---- The images ----

    // Counts an image as it comes from the API, whatever then becomes of it.
    Arrival noteArrival(const ImageProperties_t& header);

    // Stops the scan. The host gets the sheets that are under way, and then a failure instead of "no more pages".
    void noteLostImage();

    void queueImage(ScannedImage image) { m_imageQueue.push_back(std::move(image)); }
    bool isImageQueueFull() const { return m_imageQueue.size() >= QUEUE_SIZE; }

    bool canAssemble() const { return !m_imageQueue.empty() && m_docQueue.size() < QUEUE_SIZE; }
    void assembleImage();

    // Passes on a sheet that lacks images, unless the scanner may still send them.
    void finishAbandonedDoc();

    size_t docCount() const { return m_docQueue.size(); }
    bool hasSheets() const { return !m_docQueue.empty() || !m_imageQueue.empty() || m_currentDoc; }
    std::unique_ptr<DocRecord> takeDoc();

    void ClearAllDocs();

    bool transferAbort = false; // images are dropped
    uint32_t imageCallbackError = 0;

    // ---- The hold ----

    // Whether so many sheets wait for the host that the scanner should be held.
    bool wantsHold() const;

    bool breakHeld = false;
    int drainers = 0; // see DocumentFlow::Draining
    size_t maxBuffers = QUEUE_SIZE;
    uint64_t memoryMargin = 0;

    // ---- The settings dialog ----

    Dialog configState = Dialog::Closed;
    std::string configText;

private:
    // What moves the phase on, in the diagram above.
    enum class Event { Begun, ScannerScans, Stopped, GivenUp, Connected };

    Phase nextPhase(Event event) const;
    void take(Event event); // the one place where the phase changes
    void takeScannerState(uint32_t state);
    void startDoc(ImageProperties_t& header);
    void finishDoc();

    Context& m_context;
    DriverState& m_state;
    ScanPlan m_plan;
    Phase m_phase = Phase::Idle;

    // A scan has been begun since the last endScan. This is kept apart from the phase, because the first stop on the
    // next connection still reads the counters of an abandoned scan back.
    bool m_scanStarted = false;

    std::deque<ScannedImage> m_imageQueue;
    std::unique_ptr<DocRecord> m_currentDoc;
    std::deque<std::unique_ptr<DocRecord>> m_docQueue;

    std::optional<uint64_t> m_lastSeqId;
    uint32_t m_lastSide = 0;
    int64_t m_sheetsOutstanding = 0;
    bool m_imageLost = false;
    uint32_t m_docTaskError = 0;
    uint32_t m_scanErrorType = 0;
    std::chrono::steady_clock::time_point m_scanEndDeadline;
};

// Releases a document, if there is one, with its images.
void ClearDoc(std::unique_ptr<DocRecord>& doc, const BridgeLog& log);

} // namespace kestra::isis
