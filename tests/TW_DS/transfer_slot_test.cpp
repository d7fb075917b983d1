// The image slot on its own, so that the API's thread can be held in the middle of a delivery.
#include "TW_DS/image/transfer_slot.h"
#include "TW_DS/log.h"
#include "TW_DS/manager/dat_entrypoint.h"
#include "platform/files.h"
#include "tests/support/sandbox.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace kestra::test {

using namespace kestra::twain;
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a slot is given, with neither a manager nor a scanner behind it.
struct Surroundings {
    ApplicationState state;
    DatEntrypoint manager{state};
    Notifier notifier{manager};
    DatDeviceEvents events{notifier, [](TW_UINT16) { return false; }};
    KestraScannerInterface scanner{0, 0, 0};
    SourceProfile profiles{scanner, [] { return false; }};
};

// A JPEG file of a few bytes, on the API's thread.
void deliverImage(TransferSlot& slot) {
    std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xD9};
    ImageProperties_t properties{};
    properties.seqId = 1;
    properties.bitsPerPixel = 8;
    properties.size = static_cast<uint32_t>(jpeg.size());
    properties.fileformat = KES_IP_FILEFORMAT_JPEG;
    slot.setImage(properties, platform::SharedBuffer::copyOf(jpeg));
}

// A slot of an enabled source, into which the API's thread is delivering an image. It stops where the image is
// converted, with the lock given up, until `finish`; then the conversion succeeds or runs out of memory.
struct SlowDelivery : Surroundings {
    explicit SlowDelivery(bool runsOutOfMemory) : outOfMemory(runsOutOfMemory) {
        state.moveTo(Stage::DsEnabled);
        api = std::jthread([this] { deliverImage(slot); });
        converting.get_future().wait();
    }

    void finish() {
        convert.set_value();
        api.join();
    }

    TW_UINT16 mechanism() {
        converting.set_value();
        convert.get_future().wait();
        if (outOfMemory)
            throw std::bad_alloc();
        return TWSX_MEMFILE;
    }

    const bool outOfMemory;
    TransferSlot slot{{state, notifier, events, scanner, profiles, [this] { return mechanism(); }}};
    std::promise<void> converting;
    std::promise<void> convert;
    std::jthread api;
};

TEST(TransferSlot, FillsItselfOnlyForTheJobThatTheImageCameIn) {
    struct Case {
        const char* name;
        bool outOfMemory;
        bool jobEnds;
        Stage stage;
        bool image;
        std::optional<uint32_t> hardError;
    };
    const Case cases[] = {
        {"converted", false, false, Stage::XferReady, true, std::nullopt},
        {"too large", true, false, Stage::XferReady, false, ERROR_NO_MEMORY},
        {"left behind", false, true, Stage::DsEnabled, false, std::nullopt},
        {"left behind, too large", true, true, Stage::DsEnabled, false, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SlowDelivery delivery(row.outOfMemory);
        if (row.jobEnds) {
            // MSG_DISABLEDS, and MSG_ENABLEDS at once.
            delivery.slot.abandonJob();
            delivery.slot.stopDiscarding();
            delivery.slot.clear(Stage::DsOpen);
            delivery.slot.clear(Stage::DsConfig);
            delivery.state.moveTo(Stage::DsEnabled);
            delivery.slot.beginJob();
        }
        delivery.finish();

        const TransferSlot::Content content = delivery.slot.content();
        EXPECT_EQ(delivery.state.stage(), row.stage);
        EXPECT_EQ(content.image != nullptr, row.image);
        EXPECT_EQ(content.marked, row.hardError.has_value());
        const auto error = delivery.slot.takeError();
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, row.hardError);
        EXPECT_TRUE(!error || error->isHard());
    }
}

// A slot of a source that is being enabled, to which the scanner's notices come one at a time. Each step leaves the
// slot empty in Stage::DsConfig, so that only the phase goes on from one step to the next.
struct Scan : Surroundings {
    enum Step { SCANS, STOPS, IMAGE, HARD_ERROR, DISCARD, DISCARD_ENDS };

    Scan() { state.moveTo(Stage::DsConfig); }

    void take(Step step) {
        switch (step) {
        case SCANS:
            return slot.setScannerState(KES_STATE_SCANNING);
        case STOPS:
            return slot.setScannerState(KES_STATE_READY);
        case IMAGE:
            deliverImage(slot);
            return slot.clear(Stage::DsConfig);
        case HARD_ERROR:
            state.moveTo(Stage::DsEnabled);
            slot.setError({0, ERR_TIMEOUT}); // announced at once, unless images are being discarded
            return slot.clear(Stage::DsConfig);
        case DISCARD:
            slot.abandonJob();
            return;
        case DISCARD_ENDS:
            return slot.stopDiscarding();
        }
    }

    TransferSlot slot{{state, notifier, events, scanner, profiles, [] { return TW_UINT16{TWSX_MEMFILE}; }}};
};

TEST(TransferSlot, ThePhaseFollowsTheScanWhateverOvertakesWhat) {
    using enum Scan::Step;
    using Phase = TransferSlot::Phase;
    struct Case {
        std::vector<Scan::Step> steps;
        Phase phase; // a scan that ends in Scanning asks the application to close
    };
    const Case cases[] = {
        {{SCANS}, Phase::Scanning},
        {{SCANS, IMAGE, STOPS}, Phase::Idle},
        // Images overtake the notice that the scanner scans.
        {{IMAGE}, Phase::Ahead},
        {{IMAGE, SCANS}, Phase::Delivered},
        // What came before an error does not keep the end of the scan from asking to close.
        {{SCANS, IMAGE, HARD_ERROR}, Phase::Scanning},
        {{IMAGE, HARD_ERROR}, Phase::Idle},
        // Nothing is taken or announced while images are discarded, and the end of the scan given up is no news.
        {{SCANS, DISCARD, IMAGE, HARD_ERROR}, Phase::Discarding},
        {{SCANS, DISCARD, STOPS}, Phase::Draining},
        {{DISCARD, SCANS}, Phase::Discarding},
        {{SCANS, DISCARD, DISCARD_ENDS}, Phase::Delivered},
        {{SCANS, DISCARD, STOPS, DISCARD_ENDS}, Phase::Idle},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(&row - cases);
        Scan scan;
        for (const Scan::Step step : row.steps)
            scan.take(step);
        EXPECT_EQ(scan.slot.phase(), row.phase);
    }
}

TEST(TransferSlot, OnlyTheMostDetailedLogTellsEachChangeOfThePhase) {
    using enum Scan::Step;
    const auto phaseLines = [](Severity threshold) {
        const Sandbox sandbox;
        const auto file = sandbox.scratch() / "test.log";
        {
            const LogFile log(file, threshold);
            Scan scan;
            for (const Scan::Step step : {SCANS, IMAGE, DISCARD, STOPS, DISCARD_ENDS, SCANS})
                scan.take(step);
        }
        const std::string text = platform::readFile(file).value_or("");
        std::vector<std::string> lines;
        for (size_t at = text.find("[Slot] "); at != text.npos; at = text.find("[Slot] ", at + 1))
            lines.push_back(text.substr(at, text.find_first_of("\r\n", at) - at));
        return lines;
    };
    EXPECT_THAT(phaseLines(Severity::Debug), IsEmpty());
    EXPECT_THAT(phaseLines(Severity::Trace),
                ElementsAre("[Slot] Idle -> Scanning", "[Slot] Scanning -> Delivered", "[Slot] Delivered -> Discarding",
                            "[Slot] Discarding -> Draining", "[Slot] Draining -> Idle", "[Slot] Idle -> Scanning"));
}

} // namespace
} // namespace kestra::test
