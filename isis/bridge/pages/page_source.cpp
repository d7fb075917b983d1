#include "isis/bridge/pages/page_source.h"

#include "imaging/bmp_layout.h"
#include "isis/bridge/pages/image_preparation.h"
#include "isis/bridge/pages/page_tags.h"
#include "isis/bridge/tags/profile_mapping.h"
#include "isis/common/image_dump.h"
#include "isis/common/image_format.h"
#include "platform/message_pump.h"

#include <cinttypes>
#include <utility>

namespace kestra::isis {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

// The longest that the host's windows and its yield procedure go without a turn.
constexpr auto YIELD_INTERVAL = 10ms;

constexpr auto MIN_PAPER_WAIT = 10s;
constexpr auto MAXTIME_UNIT = 100ms;

// The pixels decide which window an image belongs to. Where they name no stream the header does, so that no image is
// passed over in silence.
size_t kindOfImage(const ImageSlot& slot, size_t stream) {
    switch (std::abs(int64_t{slot.bitsPerPixel})) {
    case 24:
        return COLOR;
    case 8:
        return GRAY;
    case 1:
        return BITONAL;
    default:
        return kindOfStream(stream);
    }
}

// DocState, in which a scan that has just ended means that there are no more pages.
Status stateForHost(const FlowState& flow) {
    return flow.hasJustEnded() ? Status::error(ISIS_NO_PAGE) : flow.DocState();
}

uint32_t sheetsToScan(const TagModel& tags) {
    if (!tags(TAG_SCANAHEAD))
        return 1;
    const int32_t pages = tags(TAG_SCANAHEAD_MAXPAGES);
    return pages > 0 ? static_cast<uint32_t>(std::max(pages / tags.windowsPerSheet(), 1)) : 0;
}

// None while the operator deals with faults at the scanner, which takes as long as it takes.
std::optional<steady_clock::time_point> busyDeadline(Parameters& parameters) {
    const int32_t maxTime = parameters.tags(TAG_MAXTIME);
    if (maxTime <= 0 || parameters.tags(TAG_ERRORS_AT_FRONT_PANEL_ONLY) ||
        parameters.store.profile().scanner.reactiontoDFDetection == EnumDfReaction::STOP_AND_WAIT)
        return std::nullopt;
    return steady_clock::now() + maxTime * MAXTIME_UNIT;
}

} // namespace

// ---- Sheets ----

Status PageSource::WaitForPaper() {
    auto flow = m_flow.lock();
    if (flow->hasJustEnded())
        return Status::error(ISIS_NO_PAGE);

    // A running scan may have its last sheet on the way although the feeder is empty.
    const auto time = std::max<std::chrono::seconds>(m_context.settings.manualfeedTimeout * 1s, MIN_PAPER_WAIT);
    flow.waitFor(time, [&] { return flow->feederState || flow->hasSheets() || flow->DocState() != DOC_BUSY; });

    if (const Status state = flow->DocState(); state.failed()) {
        flow->ResetScanResult();
        return state;
    }
    return flow->hasSheets() || flow->feederState ? Status() : Status::error(ISIS_NO_PAGE);
}

Status PageSource::NextScan() {
    Status state = checkScanEnd();
    if (state.failed())
        return state;

    Deadline deadline;
    uint32_t flushes = m_flushCount;
    while (true) {
        if (m_flow.lock()->docCount() == 0)
            platform::dispatchWindowMessage();

        // From a window or its yield procedure, the host may have taken a sheet itself or have given the scan up.
        if (m_pageDoc)
            return Status();
        if (m_flushCount != flushes)
            return Status::error(ISIS_NO_PAGE);

        const Status previous = std::exchange(state, stateForHost(*m_flow.lock()));
        if (state == DOC_READY)
            return takeSheet();
        if (state.failed()) {
            m_context.log("NextScan Error  %d", -state.errorNumber());
            m_control.RequestScanStop();
            return state;
        }
        if (state == DOC_ENDED) {
            FlushDocs();
            if (previous == DOC_BUSY) {
                m_context.log("NextScan  Done");
                return Status::error(ISIS_NO_PAGE);
            }
            m_context.log("NextScan Done Start ");
            flushes = m_flushCount;
        }
        if (const Status status = state == DOC_BUSY ? waitWhileBusy(deadline) : startScan())
            return status;
    }
}

// A scan that has failed or just ended is reported once, and ends the host's batch. Otherwise answers DocState.
Status PageSource::checkScanEnd() {
    const bool scanAhead = m_parameters.lock()->tags(TAG_SCANAHEAD) != 0;
    const auto flow = m_flow.lock();
    if (flow->scanAheadActive && !scanAhead) {
        flow->SignalScanStop();
        m_context.log("NextScan ScanAhead stopped");
    }

    const Status state = stateForHost(*flow);
    if (state.failed())
        flow->ResetScanResult();
    return state;
}

Status PageSource::takeSheet() {
    m_pageDoc = m_flow.lock()->takeDoc();
    m_context.log("NextScan New Doc");
    return NextDocImage();
}

Status PageSource::startScan() {
    // The stop that ended the last scan reads the counters back, and this scan must go on from them.
    if (const Status status = m_control.awaitIdle())
        return status;
    if (const auto flow = m_flow.lock(); flow->DocState() != DOC_IDLE) {
        return Status();
    } else if (!flow->feederState) {
        m_context.log("NextScan Idle Feeder Empty ");
        return Status::error(ISIS_NO_PAGE);
    }

    ScanPlan plan;
    Status status = planScan(plan);
    if (!status) {
        m_context.log("NextScan Idle Start ");
        status = m_control.RequestScanStart(std::move(plan));
        if (status)
            m_context.log("NextScan Start Error  %d", status.errorNumber());
    }
    if (status)
        FlushDocs();
    return status;
}

// Sends the profile.
Status PageSource::planScan(ScanPlan& plan) {
    const auto parameters = m_parameters.lock();
    if (const uint32_t code = parameters->UpdateScannerProfile(Parameters::Send::Yes)) {
        m_context.log("NextScan Parameter Error  %u", code);
        if (code == ERR_SCANNER_INVALIDCONFIG)
            parameters->refreshTags();
        return statusOf(code);
    }

    const TagModel& tags = parameters->tags;
    plan = {.sheets = sheetsToScan(tags),
            .scanAhead = tags(TAG_SCANAHEAD) != 0,
            .expectedImages = ExpectedImageCount(parameters->store.profile()),
            .manualFeed = tags(TAG_MANUALFEED) != 0,
            .manualTimeout = tags(TAG_MANUALTIMEOUT) * 1s,
            .profile = parameters->store.profile()};
    parameters->store.markStale(); // the scan moves the counters on
    return Status();
}

Status PageSource::waitWhileBusy(Deadline& deadline) {
    // The procedure answers minus an error number.
    if (const int answer = yieldProc ? yieldProc() : 0; answer < 0) {
        m_context.log("-- YIELDPROC [%d] --> ABORTED --", answer);
        m_flow.lock()->SignalScanStop();
        return Status::error(-answer);
    }

    if (!deadline)
        deadline = busyDeadline(*m_parameters.lock());

    auto flow = m_flow.lock();
    const bool busy = !flow.waitFor(YIELD_INTERVAL, [&] { return flow->DocState() != DOC_BUSY; });
    if (busy && deadline && steady_clock::now() > *deadline) {
        m_context.log("NextScan Busy Timeout");
        return Status::error(ISIS_TIMEOUT);
    }
    return Status();
}

void PageSource::FlushDocs() {
    ++m_flushCount;
    m_control.RequestScanStop();
    FreeImage();
    dropSheet();
    m_parameters.lock()->tags(TAG_WINDOW) = 0;
    m_context.log("   FlushDocs");
}

// ---- Images ----

Status PageSource::NextDocImage() {
    const auto parameters = m_parameters.lock();
    TagModel& tags = parameters->tags;
    return m_pageDoc && (NextImage(tags, FRONT_SIDE) || NextImage(tags, BACK_SIDE)) ? Status()
                                                                                    : Status::error(ISIS_NO_PAGE);
}

bool PageSource::NextImage(TagModel& tags, size_t side) {
    for (size_t position = 0; position < STREAMS_PER_SIDE; ++position) {
        for (const size_t kind : {COLOR, GRAY, BITONAL}) {
            const size_t stream = streamCode(side, kind);
            const ImageSlot& slot = m_pageDoc->slots[stream];
            if (slot.status == SlotStatus::Empty || kindOfImage(slot, stream) != tags.windows.kindAt(side, position))
                continue;
            m_pageSlot = stream;
            tags(TAG_WINDOW) = WindowTable::windowAt(side, position);
            m_context.log("   NextImage Window %d Image %zu", tags(TAG_WINDOW), stream);
            return true;
        }
    }
    return false;
}

void PageSource::FreeImage() {
    if (!image())
        return;
    if (image()->file)
        m_context.log("   FreeImage%" PRId64 ".%zu", m_pageDoc->seqId, m_pageSlot);
    *image() = {};
}

void PageSource::endImage() {
    FreeImage();
    if (NextDocImage())
        dropSheet();
}

Status PageSource::PrepareImageTransfer() {
    ImageSlot* slot = image();
    if (!slot) {
        m_context.log("   PIT No Doc");
        return Status::error(ISIS_NO_PAGE);
    }
    if (!slot->file)
        return Status::error(ISIS_EMPTY_WINDOW);
    if (slot->status == SlotStatus::Duplicate)
        return statusOf(DRV_ERROR_BUFFEROVERRUN);

    if (!slot->page && m_context.log.enabled(LOG_IMAGES)) {
        DumpPageImage(m_context.block.logFolder, {m_pageDoc->seqId, sideOfStream(m_pageSlot) == BACK_SIDE,
                                                  slot->bitsPerPixel, slot->compression, slot->file.bytes()});
    }

    const auto parameters = m_parameters.lock();
    PageInfoToTags(parameters->tags, *m_pageDoc, *slot);
    if (!slot->page)
        slot->page = preparePage(*slot, parameters->tags);
    slot->transferred = 0;
    return slot->page ? Status() : Status::error(ISIS_BAD_IMAGE);
}

std::optional<Bytes> PageSource::preparePage(ImageSlot& slot, const TagModel& tags) const {
    std::optional<Bytes> page;
    switch (imageFormatOf(slot.compression)) {
    case ImageFormat::Bmp:
        page = prepareBmp(slot.file.bytes(), {slot.pixelsPerLine, slot.lines, slot.bytesPerLine},
                          {tags.selected(TAG_PHOTOMETRICINTERPRETATION), tags.selected(TAG_FILLORDER)});
        if (!page)
            m_context.log("   PIT Bmp Error %u", bmpBitCount(slot.file.bytes()));
        break;
    case ImageFormat::Tiff:
        page = findG4Strip(slot.file.bytes());
        if (!page)
            m_context.log("   PIT Tiff G4 Error");
        break;
    case ImageFormat::Jpeg:
        page = slot.file.bytes();
        break;
    case ImageFormat::Unknown:
        m_context.log("   PIT Wrong Type %d", slot.compression);
        break;
    }
    return page;
}

} // namespace kestra::isis
