// The flow by itself, where a test decides in which order things happen.
#include "isis/bridge/scan/document_flow.h"

#include "isis/bridge/scan/scan_control.h"
#include "isis/bridge/scan/scanner_link.h"
#include "tests/isis/bridge/shell_stand_in.h"

#include <gmock/gmock.h>

#include <future>

namespace kestra::isis {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// The smallest image that the flow accepts: a full header and one byte of data. Images with the
// same seqId belong to one sheet.
ScannedImage imageOf(uint64_t seqId, uint32_t stream = BITONAL) {
    ScannedImage image{platform::SharedBuffer(sizeof(ImageInfo_t)), platform::SharedBuffer(1)};
    image.properties().seqId = seqId;
    image.properties().stream = stream;
    return image;
}

class Flow : public Test {
protected:
    // Takes an image through all its steps at once, from its arrival through the queue into its
    // sheet. Tests that need a gap between the steps call them singly. The arrival is noted first,
    // because queueing moves the image away.
    static void add(FlowState& state, ScannedImage image) {
        state.noteArrival(image.properties());
        state.queueImage(std::move(image));
        state.assembleImage();
    }

    ShellStandIn shell;
    // The limit for the end of a scan is far longer than a test runs, so no timer decides an
    // outcome here. The order of these members matters: link refers to context, and flow to both.
    Context context{shell.block, {.scanEnd = 1h}};
    ScannerLink link{context};
    DocumentFlow flow{context, link};
};

TEST_F(Flow, TheScannersReportsDecideHowAScanStands) {
    using Message = std::pair<uint32_t, uint32_t>;
    constexpr Message OFFLINE{CTYPE_STATUS, KES_STATE_OFFLINE};
    constexpr Message READY{CTYPE_STATUS, KES_STATE_READY};
    constexpr Message NOT_READY{CTYPE_STATUS, KES_STATE_NOT_READY};
    constexpr Message SCANNING{CTYPE_STATUS, KES_STATE_SCANNING};
    constexpr Message SHEET{0, 0}; // stands for one that arrives and is taken
    constexpr Message JAM{CTYPE_SCANERROR_PAPERJAM, 7};

    struct Case {
        bool manual;
        std::vector<Message> messages;
        Status state;
        bool stops = false;
    };
    // A READY that comes before any SCANNING does not end an automatic scan as ended; the state is
    // merely idle, while a manual feed goes on waiting. A jam leaves the scan busy until the
    // scanner reports NOT_READY. The last two rows show the limit of two sheets in manual feed:
    // READY after the first is a pause, and after the second it is the end.
    const Case cases[] = {
        {false, {NOT_READY, READY}, DOC_IDLE},
        {false, {READY, {CTYPE_COMMAND_CTRLAPP, 7}}, DOC_IDLE},
        {false, {READY, {CTYPE_COMMAND_CTRLAPP, 8}}, DOC_BUSY},
        {false, {SCANNING, READY, NOT_READY}, DOC_ENDED, true},
        {false, {SCANNING, NOT_READY}, DOC_ENDED},
        {false, {SCANNING, JAM}, DOC_BUSY},
        {false, {SCANNING, JAM, NOT_READY}, Status::error(ISIS_PAPER_JAM), true},
        {false, {SCANNING, OFFLINE}, Status::error(ISIS_NOT_RESPONDING)},
        {false, {SCANNING, {CTYPE_ERROR, ERR_ENDPOINT_HALTED}}, Status::error(ISIS_PROTOCOL)},
        {true, {NOT_READY, READY}, DOC_BUSY},
        {true, {SCANNING, SHEET, READY}, DOC_BUSY},
        {true, {SCANNING, SHEET, READY, SCANNING, SHEET, READY}, DOC_ENDED, true},
    };
    for (const Case& c : cases) {
        // The row number in the table.
        SCOPED_TRACE(&c - cases);
        FlowState state(context);
        state.ResetScanResult();
        state.beginScan({.sheets = 2, .manualFeed = c.manual});
        uint64_t seqId = 0;
        for (const Message& message : c.messages) {
            if (message == SHEET) {
                add(state, imageOf(++seqId));
                // Taken at once, since a sheet that is still waiting would hide the end of the
                // scan.
                state.takeDoc();
            } else {
                state.takeControlMessage(message.first, message.second, "");
            }
        }
        EXPECT_EQ(state.DocState(), c.state);
        EXPECT_EQ(state.stopRequested, c.stops);
        // True just where a normal end still leaves a stop to be requested. A scanner that went to
        // NOT_READY by itself needs none, and an error is no normal end.
        EXPECT_EQ(state.hasJustEnded(), c.stops && c.state == DOC_ENDED);
    }
}

TEST_F(Flow, ThePhaseOutlivesWhatMustNotEndIt) {
    using Phase = FlowState::Phase;
    enum Event { BEGIN, BEGIN_DURING_STOP, SCANNING, STOPPED, GIVEN_UP, CONNECTED };
    struct Case {
        std::vector<Event> events;
        Phase phase;
        // What endScan() returns: true for the first stop after a beginScan(), false once a stop
        // has used it up. The first row has already had its stop, so the next one gives false.
        bool followUp; // at the next stop
    };
    const Case cases[] = {
        {{BEGIN, SCANNING, STOPPED}, Phase::Idle, false},
        {{SCANNING}, Phase::Scanning, false}, // a scanner that was running before
        {{BEGIN, SCANNING, BEGIN}, Phase::Starting, true},
        // The start that follows a stop still sees the scanner's report, whenever it came.
        {{BEGIN_DURING_STOP, STOPPED, SCANNING}, Phase::Scanning, false},
        {{BEGIN_DURING_STOP, SCANNING, STOPPED}, Phase::Scanning, false},
        // A scan stays abandoned until the next connection, whose first stop still reads its counters back.
        {{BEGIN, SCANNING, GIVEN_UP, SCANNING}, Phase::Abandoned, true},
        {{BEGIN, GIVEN_UP, CONNECTED}, Phase::Idle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        FlowState state(context);
        for (const Event event : c.events) {
            switch (event) {
            case BEGIN:
            case BEGIN_DURING_STOP:
                state.beginScan({});
                // With this flag set, the stop that follows belongs to the scan before, so
                // endScan() must not put the new scan back to Idle.
                state.startRequested = event == BEGIN_DURING_STOP;
                break;
            case SCANNING:
                state.takeControlMessage(CTYPE_STATUS, KES_STATE_SCANNING, "");
                break;
            case STOPPED:
                state.endScan();
                break;
            case GIVEN_UP:
                state.abandon();
                break;
            case CONNECTED:
                state.noteConnected();
                break;
            }
        }
        EXPECT_EQ(state.phase(), c.phase);
        // Cleared so that the last endScan() counts as a stop of this scan, not of an earlier one.
        state.startRequested = false;
        EXPECT_EQ(state.endScan(), c.followUp);
    }
}

TEST_F(Flow, OnlyTheMostDetailedLogTellsEachChangeOfThePhase) {
    // Seven calls but five changes. The message with code 8 does not touch the phase, and the
    // second beginScan() leaves an abandoned flow abandoned, so neither may write a line.
    const auto scanAndGiveUp = [](FlowState& state) {
        state.beginScan({});
        state.takeControlMessage(CTYPE_STATUS, KES_STATE_SCANNING, "");
        state.takeControlMessage(CTYPE_COMMAND_CTRLAPP, 8, "");
        state.endScan();
        state.abandon();
        state.beginScan({});
        state.noteConnected();
    };
    const auto phaseLines = [&] {
        std::vector<std::string> lines;
        for (const std::string& line : shell.lines.all()) {
            if (const size_t at = line.find("[Flow] "); at != line.npos)
                lines.push_back(line.substr(at));
        }
        // Emptied so that the second run is judged by its own lines only.
        shell.lines.clear();
        return lines;
    };

    FlowState ordinary(context);
    scanAndGiveUp(ordinary);
    EXPECT_THAT(phaseLines(), IsEmpty());

    shell.block.logFlags = LOG_ON | LOG_ENTER_LEAVE;
    Context detailed{shell.block};
    FlowState state(detailed);
    scanAndGiveUp(state);
    EXPECT_THAT(phaseLines(), ElementsAre("[Flow] Idle -> Starting\r\n", "[Flow] Starting -> Scanning\r\n",
                                          "[Flow] Scanning -> Idle\r\n", "[Flow] Idle -> Abandoned\r\n",
                                          "[Flow] Abandoned -> Idle\r\n"));
}

TEST_F(Flow, ASheetOnItsWayHidesTheEndOfTheScan) {
    FlowState state(context);
    context.state.connected = true;
    // Two images are expected for each sheet, so a sheet with one stays under assembly.
    state.beginScan({.expectedImages = 2});
    state.takeControlMessage(CTYPE_STATUS, KES_STATE_SCANNING, "");
    add(state, imageOf(1));
    state.finishAbandonedDoc();
    EXPECT_EQ(state.docCount(), 0) << "a scanner that runs may still send the rest";

    // The image is queued but not yet assembled when the scanner reports its end. That alone must
    // keep the state busy, or the host would stop asking too early.
    state.queueImage(imageOf(2));
    state.takeControlMessage(CTYPE_STATUS, KES_STATE_READY, "");
    EXPECT_EQ(state.DocState(), DOC_BUSY);

    // An image with a new seqId closes the sheet before it, even though that one has only one of
    // its two images.
    state.assembleImage();
    EXPECT_EQ(state.takeDoc()->seqId, 1);
    EXPECT_EQ(state.DocState(), DOC_BUSY);

    // The same call did nothing above while the scanner ran. Now no more images can come, so sheet
    // 2 is finished with what it has.
    state.finishAbandonedDoc();
    EXPECT_EQ(state.takeDoc()->seqId, 2);
    EXPECT_TRUE(state.hasJustEnded());
}

TEST_F(Flow, TheScannerIsHeldAtTheLimitAndReleasedAtTwo) {
    FlowState state(context);
    state.maxBuffers = 4;
    std::string held;
    // The answer is stored before the next question, because wantsHold() depends on whether the
    // scanner is held already.
    const auto note = [&] { held += (state.breakHeld = state.wantsHold()) ? 'H' : '-'; };
    for (uint64_t seqId = 1; seqId <= 5; ++seqId) {
        add(state, imageOf(seqId));
        note();
    }
    while (state.docCount() > 1) {
        state.takeDoc();
        note();
    }
    // Counts 1 to 5 on the way up, then 4 down to 1. With three sheets the scanner still runs on
    // the way up but stays held on the way down: the hold begins at 4 and ends at 2.
    EXPECT_EQ(held, "---HHHH--");
}

TEST_F(Flow, TextsThatFillTheirFieldsAreReadWithinThem) {
    ScannedImage image = imageOf(1);
    // Every byte of the header is a digit, so no text field has a terminator and a reader that
    // looks for one would run into the next field. The stream is set afterwards, as it must be a
    // valid number.
    std::memset(&image.properties(), '7', sizeof(ImageProperties_t));
    image.properties().stream = 5;
    flow.KesICB(std::move(image));

    const auto state = flow.lock();
    state->assembleImage();
    const auto doc = state->takeDoc();
    EXPECT_EQ(doc->barcode.text.size(), sizeof ImageProperties_t::barcodeText);
    EXPECT_EQ(doc->sides[BACK_SIDE].stamp.text.size(), sizeof PrintedText_t::text);
    // Four digits and no more, although further sevens follow directly.
    EXPECT_EQ(doc->time.year, 7777);
    EXPECT_EQ(doc->slots[5].status, SlotStatus::Present);
}

TEST_F(Flow, AnImageWaitsForRoomUntilThereIsSomeOrNobodyWillMakeAny) {
    enum class Lack { Memory, QueueSpace };
    enum class Relief { Room, Draining, Abort };
    for (const Lack lack : {Lack::Memory, Lack::QueueSpace}) {
        for (const Relief relief : {Relief::Room, Relief::Draining, Relief::Abort}) {
            SCOPED_TRACE(Message() << static_cast<int>(lack) << ", " << static_cast<int>(relief));
            // Each round starts afresh: what the last one left is dropped, and ResetScanResult()
            // removes the overrun that an abort leaves behind.
            flow.ClearAllDocs();
            flow.lock()->ResetScanResult();
            // With the largest margin there is never memory enough, yet a first image is let in
            // when no sheet is held. Each lock() here lasts for one statement only, because the
            // callback's thread needs the same lock.
            flow.lock()->memoryMargin = lack == Lack::Memory ? UINT64_MAX : 0;
            // Counts down to 2, so that seqId 1 is left for the image that must wait. For memory
            // this makes one image, for the queue exactly QUEUE_SIZE.
            for (size_t count = lack == Lack::Memory ? 2 : FlowState::QUEUE_SIZE + 1; count > 1; --count)
                flow.KesICB(imageOf(count));
            // Makes a sheet of it that the host can take, which is what gives room again.
            if (lack == Lack::Memory)
                flow.lock()->assembleImage();

            // On a thread of its own, since KesICB() does not return until there is room or the
            // wait is called off.
            auto callback = std::async(std::launch::async, [&] { flow.KesICB(imageOf(1)); });
            EXPECT_EQ(callback.wait_for(20ms), std::future_status::timeout);

            // Declared outside the branches so that the draining lasts until the round is over.
            std::optional<DocumentFlow::Draining> draining;
            if (relief == Relief::Draining)
                draining.emplace(flow);
            else if (relief == Relief::Abort)
                flow.ClearAllDocs();
            else if (lack == Lack::Memory)
                flow.lock()->takeDoc();
            else
                flow.lock()->assembleImage();
            // Would hang here if the relief had not woken the callback.
            callback.get();
            // Only an abort makes the waiting image count as an overrun. With room or draining it
            // is no error.
            EXPECT_EQ(flow.lock()->DocState() == Status::error(ISIS_BUFFER_OVERRUN), relief == Relief::Abort);
        }
    }
}

// Without a connection nothing drains the API, which still delivers what it had of the scan.
TEST_F(Flow, AScanGivenUpAfterItsConnectionWasLostSendsNothingMore) {
    ScanControl control(context, link, flow, [] {});
    flow.lock()->memoryMargin = UINT64_MAX; // the callback waits until the host has taken the sheet that it has
    flow.KesICB(imageOf(1));
    flow.lock()->assembleImage();
    auto callback = std::async(std::launch::async, [&] { flow.KesICB(imageOf(2)); });
    ASSERT_EQ(callback.wait_for(20ms), std::future_status::timeout);

    // Set before the stop, which must then succeed without a scanner to talk to and also wake the
    // waiting callback.
    context.state.connected = false;
    EXPECT_EQ(control.RequestScanStop(), Status());
    callback.get();
    // Delivered after the scan was given up. It must be dropped like the one that waited, so that
    // no sheet turns up later.
    flow.KesICB(imageOf(3));
    const auto state = flow.lock();
    EXPECT_FALSE(state->hasSheets());
    EXPECT_EQ(state->DocState(), DOC_IDLE) << "what was given up is no overrun";
}

} // namespace
} // namespace kestra::isis
