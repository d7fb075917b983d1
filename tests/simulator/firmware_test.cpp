/*
 * Runs the simulated scanner against a fixture that plays the host. tell() frames a command and
 * feeds it in blocks; what the firmware answers arrives through send(), which puts texts and
 * images on one recorded wire in their order. ask() and scan() wait for a closing text, and ask()
 * returns everything heard up to it, so the tests can compare whole conversations. Texts that one
 * call does not take stay on the wire for the next.
 */
#include "simulator/firmware/firmware.h"

#include "protocol/command_text.h"
#include "tests/support/recorder.h"

#include <gmock/gmock.h>

#include <sstream>

namespace kestra::simulator {
namespace {

using testing::ElementsAre;
using Texts = std::vector<std::string>;

// Stands for the host, and notes each image as a line of text among the others.
class FirmwareTest : public testing::Test, public HostLink {
    test::Recorder<std::string> m_wire;
    Firmware m_device;

protected:
    FirmwareTest() {
        firmware.removePaper();
        firmware.setPageSize(PixelSize{5, 4});
        m_device.open(*this);
        // ask() takes the replies off the wire, so a test does not start with them.
        ask(R"(connect "a \"test\"" 158 69)");
        ask("settime 1 250");
    }

    // Not in the destructor: until it is closed, the firmware calls this object's virtual functions.
    void TearDown() override { m_device.close(); }

    void send(std::vector<uint8_t> object) override {
        EXPECT_TRUE(protocol::hasValidCrc(object));
        const auto header = load<protocol::DataObject>(object, 0);
        if (header.type == protocol::TYPE_TEXT)
            return m_wire.add(reinterpret_cast<const char*>(&object[header.payloadOffset]));

        const auto info = load<ImageInfo_t>(object, header.payloadOffset);
        const ImageProperties_t& image = info.imageproperties;
        EXPECT_EQ(header.payloadLength - info.imageOffset, +image.size);
        // Added before the wire's text, so that a test which has heard of an image also finds its
        // properties.
        images.add(image);
        // Capitals stand for the front: side 0, stream 0 gives C; side 1, stream 2 gives index 5,
        // b.
        m_wire.add("image " + std::to_string(image.seqId) + "CGBcgb"[image.side * 3 + image.stream]);
    }

    bool waitUntilSent(const std::stop_token&) override { return true; }

    void tell(std::string_view command) {
        const std::vector<uint8_t> object = frameText(command);
        for (size_t offset = 0; offset < object.size(); offset += protocol::BLOCK_SIZE) {
            // subspan() needs a full block to be left, so the framed command must be a multiple of
            // BLOCK_SIZE long.
            m_device.receive(Bytes(object).subspan(offset, protocol::BLOCK_SIZE));
            m_device.receive({});
        }
    }

    // What the scanner says up to and including a text that begins so.
    Texts hearUntil(std::string_view last) {
        Texts texts{m_wire.take()};
        while (!texts.back().starts_with(last))
            texts.push_back(m_wire.take());
        return texts;
    }

    Texts ask(std::string_view command) {
        tell(command);
        // The underscore matches _ack and _nack alike, so a refusal ends the wait too.
        return hearUntil(std::string(protocol::keywordOf(command)) + "_");
    }

    Texts scan(std::string_view end = "state ready") {
        // Takes the "state ready" that comes with this command's answer; left on the wire, it
        // would end the wait below before the scan.
        ask("ready");
        tell("start");
        return hearUntil(end);
    }

    FirmwareControl& firmware = m_device;
    test::Recorder<ImageProperties_t> images;
};

TEST_F(FirmwareTest, NoticesFrameTheImagesAndAFaultHoldsUntilItIsCleared) {
    firmware.loadPaper(1);
    firmware.loadPaper(1, {.fault = Fault{CTYPE_SCANERROR_PAPERJAM, 7, 1}});
    firmware.loadPaper(1);
    // Sheet 2 stops after its front image, and sheet 3 stays in the feeder for the scan that
    // follows clearError().
    EXPECT_THAT(scan("state notready"), ElementsAre("state scanning", "start_ack", "available 2", "image 1C",
                                                    "available 1", "image 1c", "available 0", "available 1", "image 2C",
                                                    "available 0", "error 603 7 2", "state notready"));
    EXPECT_THAT(ask("ready"), ElementsAre("ready_nack 511"));

    // Clearing the fault does not make the device ready: start is refused until ready has been
    // accepted.
    firmware.clearError();
    EXPECT_THAT(ask("start"), ElementsAre("start_nack 502"));
    EXPECT_THAT(scan(), ElementsAre("state scanning", "start_ack", "available 2", "image 3C", "available 1", "image 3c",
                                    "available 0", "feeder_loaded 0", "state ready"));
}

TEST_F(FirmwareTest, TheFeederObeysBrakePauseAndTheSheetLimit) {
    firmware.loadPaper(10);
    ask("brake");
    firmware.stepImages(1);
    scan("start_ack");
    EXPECT_THAT(ask("setsheets 2"), ElementsAre("setsheets_nack 509"));
    EXPECT_EQ(firmware.status().sheetsFed, 0U);

    ask("continue");
    // Only one image was allowed, so the back of sheet 1 is held here until pause lets the sheet
    // finish.
    hearUntil("available 1");
    EXPECT_THAT(ask("pause"), ElementsAre("image 1c", "available 0", "state ready", "pause_ack"));

    firmware.runFreely();
    ask("setsheets 2");
    scan();
    // Of 10 sheets, one went before the pause and two under the limit: 7 are left and the counter
    // is 3.
    EXPECT_EQ(firmware.status().sheetsInFeeder, 7U);
    EXPECT_EQ(firmware.profile().counter[0].value, 3);
}

TEST_F(FirmwareTest, ImagesFollowTheProfileThatWasSent) {
    ProfileData profile = firmware.profile();
    ASSERT_TRUE(isConsistent(profile));
    profile.interfacing.ifImageOrder = "gBbCcG";
    profile.paper.formatSelection = EnumPaperFormat::A7;
    profile.resolution.resMode = EnumResolution::DPI_150;
    auto& [front, back] = profile.sides;
    front.color.resolution = EnumStreamResolution::DPI_75;
    front.color.compression = EnumCompression::JPEG;
    front.enabledBitonal = true;
    front.bitonal.compression = EnumCompression::GROUP_4;
    back.enabledColor = false;
    back.enabledGray = back.enabledBlankPageDetection = true;
    back.gray.resolution = EnumStreamResolution::DPI_100;

    // A writer refuses a header while the process has no schema version, so this comes before
    // writeProfile().
    ensureOwnSchemaVersion();
    EXPECT_THAT(ask("config " + writeProfile(profile)), ElementsAre("config_ack"));
    // Without a fixed size the page follows the paper format: A7 is 74 x 105 mm, which at 150 dpi
    // makes 437 x 620 pixels.
    firmware.setPageSize(std::nullopt);
    firmware.loadPaper(1, {.blankBack = true});
    scan();

    Texts described;
    for (const ImageProperties_t& image : images.all()) {
        std::ostringstream text;
        text << image.pixelsPerLine << "x" << image.lines << "x" << image.bitsPerPixel << " at " << image.resolution
             << ", format " << image.fileformat << "/" << image.compression << (image.size ? "" : ", deleted");
        described.push_back(text.str());
    }
    // The order is gBbCcG without the disabled streams: g, B, C. The blank back is still reported,
    // with size 0.
    EXPECT_THAT(described, ElementsAre("291x413x8 at 100, format 2/0, deleted", "437x620x1 at 150, format 0/5",
                                       "219x310x24 at 75, format 4/6"));
}

TEST_F(FirmwareTest, RepeatedImagesAreRenderedOnceAndEditedForEachSheet) {
    std::vector<std::vector<uint8_t>> files; // as each edit found them
    const Sheet marked{.edit = [&](ImageInfo_t& info, std::vector<uint8_t>& file) {
        files.push_back(file);
        // Changes the file after the copy was taken. If the edit reached the stored rendering,
        // files[2] would differ from files[0].
        file.back() ^= static_cast<uint8_t>(info.imageproperties.seqId);
    }};
    firmware.repeatImages(true);
    firmware.loadPaper(2, marked);
    scan();
    firmware.setPageSize(PixelSize{6, 4});
    firmware.loadPaper(1, marked);
    scan();
    firmware.repeatImages(false);
    firmware.loadPaper(1, marked);
    scan();

    // Front and back of sheets 1 to 4.
    ASSERT_EQ(files.size(), 8U);
    EXPECT_EQ(files[2], files[0]);
    EXPECT_EQ(files[3], files[1]);
    EXPECT_NE(files[1], files[0]);
    // The new page size forces a new rendering; with repetition off, sheet 4 is rendered apart
    // from sheet 3.
    EXPECT_NE(files[4].size(), files[0].size());
    EXPECT_NE(files[6], files[4]);
}

TEST_F(FirmwareTest, RulesApplyInOrderAndWithheldCommandsTakeEffectLate) {
    firmware.refuse("ready", ERR_SCANNER_NOTIDLE);
    firmware.ignore("ready");
    firmware.withhold("ready");
    for (int round = 0; round < 3; ++round)
        tell("ready");
    // Each rule uses up one ready: the first is refused, the second gets no answer, the third
    // waits. brake is answered meanwhile.
    EXPECT_THAT(ask("brake"), ElementsAre("ready_nack 508", "brake_ack"));

    firmware.releaseWithheld();
    EXPECT_THAT(hearUntil("ready_"), ElementsAre("state ready", "ready_ack"));
}

TEST_F(FirmwareTest, AnEditBlocksScanningUntilItEnds) {
    tell("editconfig");
    EXPECT_THAT(ask("ready"), ElementsAre("ready_nack 512"));
    firmware.finishEdit("Photos");
    // The name arrives with the late answer to editconfig, which ask() collects on the way to its
    // own.
    EXPECT_THAT(ask("getnameremote"), ElementsAre(R"(editconfig_ack "Photos")", R"(getnameremote_ack "Photos")"));

    tell("editconfig");
    tell("editconfigend");
    EXPECT_THAT(ask("ready"), ElementsAre("editconfig_ack", "state ready", "ready_ack"));
}

TEST_F(FirmwareTest, FilesTravelBothWays) {
    firmware.setLogFiles({{"old.log", "x"}, {"new.log", "abcd"}});
    tell("getlastlogfiles");
    EXPECT_THAT(hearUntil("data_end"), ElementsAre(R"(data_map ((0,"w"),(1,""),(2,"4"),(3,"new.log")))", "data_begin 3",
                                                   "data 3 YWJjZA==", "data_end 3"));

    // Longer than a block, and with bytes outside ASCII, which are negative where char is signed.
    const File file{"icc_back.icm", std::string(5000, '\xE9')};
    Texts messages = transferMessages({&file, 1});
    messages.insert(messages.end() - 1, "data 3 "); // the host may end with an empty chunk
    for (const std::string& message : messages)
        tell(message);
    EXPECT_THAT(hearUntil("set_ack"), ElementsAre("iccBack", "set_ack"));
    EXPECT_THAT(firmware.receivedFiles(), ElementsAre(file));
}

} // namespace
} // namespace kestra::simulator
