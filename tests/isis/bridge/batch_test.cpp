// Batches that go well.
#include "tests/isis/bridge/driver_fixture.h"

#include "imaging/memory_tiff.h"
#include "platform/files.h"

namespace kestra::isis {
namespace {

using namespace testing;
using test::IsisBatch;
using test::IsisPage;

using Batch = DriverTest;

// The order in which the host gets the pages of one sheet: the three front windows, then the three
// back ones, which have negative numbers.
constexpr int32_t WINDOWS[] = {1, 2, 3, -1, -2, -3};
constexpr uint32_t DEPTHS[] = {1, 8, 24};

// What a host with the default tags gets: in grey and bitonal pages, 0 is white.
std::vector<uint8_t> expectedPixels(uint64_t sheet, int32_t window) {
    // The size of the window number picks the depth and its sign the side: -3 gives DEPTHS[2], a
    // 24-bit back page.
    const uint32_t bits = DEPTHS[std::abs(window) - 1];
    auto pixels = simulator::renderPage({sheet, window < 0, test::SMALL_PAGE, bits});
    if (bits != 24) {
        for (uint8_t& byte : pixels)
            byte ^= 0xFF;
    }
    return pixels;
}

// Thirty sheets in six windows make 180 pages, far more than the four buffers hold. The host reads
// one page and then stops in awaitHold, so the scan has to go on after a hold without a page lost,
// repeated or out of order.
TEST_F(Batch, AFastScannerAndASlowHostLoseNoPage) {
    constexpr size_t SHEETS = 30;
    test::setDriverSetting("MaxBuffers", "4");
    test::enableDriverLog();
    open();
    scanAllStreams();
    loadPaper(SHEETS);

    size_t count = 0;
    const int ending = host.scanPages([&](IsisPage&& page) {
        // The sheet has to be worked out before the next line raises count: counts 0 to 5 give
        // sheet 1, and count 6 gives sheet 2 and window 1 again.
        const uint64_t sheet = count / std::size(WINDOWS) + 1;
        const int32_t window = WINDOWS[count++ % std::size(WINDOWS)];
        // A failed ASSERT leaves only this lambda, not the test, so the scan still runs to its
        // end.
        ASSERT_EQ(page.sheet, sheet);
        ASSERT_EQ(page.window, window);
        ASSERT_EQ(page.data, expectedPixels(sheet, window));
        if (count == 1)
            awaitHold();
    });

    EXPECT_EQ(ending, -ISIS_NO_PAGE);
    EXPECT_EQ(count, SHEETS * std::size(WINDOWS));
    EXPECT_TRUE(firmware.waitUntil([](const auto& status) { return status.state == KES_STATE_NOT_READY; }));
}

// The scan ends in a different phase of the host's reading each time.
TEST_F(Batch, BatchAfterBatchEndsWithItsLastSheet) {
    open();
    host.setAll({{TAG_SCANAHEAD, 1}, {TAG_SCANTYPE, SCANTYPE_DUPLEX}});

    int32_t sheet = 0;
    // The rounds take 1, 2, 3 and 4 sheets in turn, three times over. Sheet numbers go on from
    // round to round: the first expects 1, 1 and the second 2, 2, 3, 3, as each duplex sheet gives
    // two pages.
    for (size_t round = 0; round < 12; ++round) {
        std::vector<int32_t> expected;
        while (expected.size() < 2 * (round % 4 + 1))
            expected.insert(expected.end(), 2, ++sheet);
        loadPaper(expected.size() / 2);

        const IsisBatch batch = host.scanBatch();
        ASSERT_EQ(batch.ending, -ISIS_NO_PAGE);
        ASSERT_EQ(sheetsOf(batch), expected);
        ASSERT_EQ(host.call(PIX_DRV_SCANAHEADCLEAR), 0);
    }
}

TEST_F(Batch, ThePageLimitBecomesASheetLimit) {
    struct Case {
        int32_t scanAhead, maxPages;
        uint32_t sheets;
    };
    open();
    host.setAll({{TAG_SCANTYPE, SCANTYPE_DUPLEX}});
    loadPaper(1000);
    // Each case gives scan-ahead, page limit and expected sheet limit. A duplex sheet has two
    // pages, so 10 pages become 5 sheets, and 1 page is rounded up to 1 sheet. Without scan-ahead
    // the limit is one sheet in spite of the 10 pages, and a page limit of 0 stays 0.
    for (const Case& c : {Case{0, 10, 1}, {1, 10, 5}, {1, 1, 1}, {1, 0, 0}}) {
        SCOPED_TRACE(c.maxPages);
        host.setAll({{TAG_SCANAHEAD, c.scanAhead}, {TAG_SCANAHEAD_MAXPAGES, c.maxPages}});
        ASSERT_EQ(host.readPage().outcome, 0);
        EXPECT_EQ(firmware.status().sheetLimit, c.sheets);
        // Ends this case's scan, of which most of the paper is still loaded, before the next case
        // changes the settings.
        ASSERT_EQ(host.call(PIX_DRV_SCANAHEADCLEAR), 0);
    }
}

TEST_F(Batch, WithoutScanAheadTheNextSheetComesOnceTheLastScanHasBeenReported) {
    open();
    loadPaper(3);
    for (const int32_t sheet : {1, 2, 3}) {
        // Until then, and for a second at most, there are no more pages.
        IsisPage page;
        // The condition also stores the page, so the answer that ends the wait is the one checked
        // below. Only "no page" is tried again; any other error ends the wait and fails the next
        // check.
        ASSERT_TRUE(test::eventually([&] { return (page = host.readPage()).outcome != -ISIS_NO_PAGE; }));
        EXPECT_EQ(page.outcome, 0);
        EXPECT_EQ(page.sheet, sheet);
    }
    // One start command for each sheet shows that no scan ran ahead of the host.
    EXPECT_EQ(firmware.commands("start").size(), 3);
}

TEST_F(Batch, TurningScanAheadOffStopsTheScannerAndKeepsWhatItHasScanned) {
    test::setDriverSetting("MaxBuffers", "4");
    test::enableDriverLog();
    open();
    host.setAll({{TAG_SCANAHEAD, 1}});
    firmware.stepSheets(12);
    // There is much more paper than the buffers can take, so the scanner does not stop merely
    // because its tray is empty.
    loadPaper(100);
    ASSERT_EQ(host.readPage().sheet, 1);
    awaitHold();

    host.setAll({{TAG_SCANAHEAD, 0}});
    ASSERT_EQ(host.readPage().sheet, 2);
    ASSERT_TRUE(firmware.waitUntil([](const auto& status) { return status.state == KES_STATE_NOT_READY; }));

    // The count is read only once the scanner is no longer ready. Before that it could still grow,
    // and the loop would miss the last sheets.
    const auto fed = static_cast<int32_t>(firmware.status().sheetsFed);
    for (int32_t sheet = 3; sheet <= fed; ++sheet)
        ASSERT_EQ(host.readPage().sheet, sheet);
    EXPECT_FALSE(logHas("Error Waiting"));
}

TEST_F(Batch, InManualFeedTheOperatorStartsTheScanner) {
    open();
    host.setAll({{TAG_MANUALFEED, 1}});
    loadPaper(2);

    // readPage below waits for a scan that this thread starts, so the two must run side by side.
    // The thread is joined at the end of the test, while the fixture it uses still exists.
    std::jthread operatorAtScanner([&] {
        EXPECT_TRUE(firmware.waitUntil([](const auto& status) { return status.state == KES_STATE_READY; }));
        EXPECT_TRUE(firmware.startAtDevice());
    });
    EXPECT_EQ(host.readPage().sheet, 1);
    EXPECT_TRUE(firmware.waitForCommand("notready")) << "the one sheet that was asked for ends the scan";
    // The driver sent no start of its own: the scan came from the device alone.
    EXPECT_THAT(firmware.commands("start"), IsEmpty());
}

TEST_F(Batch, WindowsDecideTheOrderAndTheFormOfThePages) {
    open();
    // The order of the settings matters: each TAG_WINDOW selects the window to which the settings
    // after it apply. Window 1 becomes grey JPEG, window 2 colour in BGR and window 3 bitonal
    // Group 4.
    host.setAll({{TAG_WINDOW_COUNT_FRONT, 3},
                 {TAG_WINDOW, 1},
                 {TAG_BITSPERSAMPLE, 8},
                 {TAG_COMPRESSION, COMPRESSED_JPEG},
                 {TAG_WINDOW, 2},
                 {TAG_SAMPLESPERPIXEL, 3},
                 {TAG_PHOTOMETRICINTERPRETATION, PIXELS_BGR},
                 {TAG_WINDOW, 3},
                 {TAG_COMPRESSION, COMPRESSED_G4}});
    host.attachNextDriver();
    loadPaper(1);

    const IsisBatch batch = host.scanBatch();
    ASSERT_EQ(batch.pages.size(), 3);
    // Filed by stream, so the checks do not depend on the order in which the scanner sent the
    // images.
    std::map<uint32_t, std::vector<uint8_t>> files;
    for (const simulator::SentImage& image : firmware.takeSentImages())
        files[image.stream] = image.file;

    EXPECT_EQ(batch.pages[0].data, files[GRAY]);
    EXPECT_EQ(batch.pages[0].number(TAG_COMPRESSION), COMPRESSED_JPEG);

    // The rendered page has its colours in the opposite order to the BGR that window 2 asks for,
    // so the first and third byte of each pixel change places.
    std::vector<uint8_t> color = simulator::renderPage({1, 0, test::SMALL_PAGE, 24});
    for (size_t at = 0; at < color.size(); at += 3)
        std::swap(color[at], color[at + 2]);
    EXPECT_EQ(batch.pages[1].data, color);
    EXPECT_EQ(batch.pages[1].number(TAG_COMPRESSION), UNCOMPRESSED);

    const std::vector<uint8_t>& tiff = files[BITONAL];
    const imaging::TiffReader reader(tiff);
    // The host gets only the compressed strip, without the TIFF around it, while TAG_LASTPAGE_SIZE
    // still tells the size of the whole file.
    EXPECT_THAT(batch.pages[2].data,
                ElementsAreArray(&tiff[*reader.firstStripOffset()], *reader.firstStripByteCount()));
    EXPECT_EQ(batch.pages[2].number(TAG_COMPRESSION), COMPRESSED_G4);
    EXPECT_EQ(batch.pages[2].number(TAG_LASTPAGE_SIZE), tiff.size());
}

TEST_F(Batch, DataComesInPiecesAndARepeatedStartOnlyRewinds) {
    firmware.setPageSize({{250, 400}});
    test::enableDriverLog();
    test::driverIni().write("DEBUG", "LogImages", "1");
    open();
    host.setAll({{TAG_BITSPERSAMPLE, 8}});
    loadPaper(1);

    ASSERT_EQ(host.call(PIX_DRV_SPAGE), 0);
    EXPECT_EQ(host.get(TAG_SCANAHEAD_PAGES), 1);
    test::GuardedBuffer buffer(0xFFFF);
    // Asking for no bytes is no error and does not move the reading position, as the counts below
    // still add up to the whole page.
    EXPECT_EQ(host.call(PIX_DRV_DATA, 0, buffer.address()), 0);
    // The pieces are smaller than the 65,535 bytes asked for: 3 * 32752 + 1744 = 100,000, which is
    // 250 * 400 pixels of one byte. The end is reported by a call of its own.
    for (const int count : {32752, 32752, 32752, 1744, -ISIS_END_OF_ZONE})
        EXPECT_EQ(host.call(PIX_DRV_DATA, 0xFFFF, buffer.address()), count);
    ASSERT_EQ(host.call(PIX_DRV_EPAGE), 0);

    std::vector<uint8_t> expected = simulator::renderPage({1, 0, {250, 400}, 8});
    for (uint8_t& byte : expected)
        byte ^= 0xFF;
    // The page is read again from its first byte, even after PIX_DRV_EPAGE. Comparing inside
    // EXPECT_TRUE keeps a failure from printing both pages.
    EXPECT_TRUE(host.readPage(1000).data == expected);
    EXPECT_EQ(host.call(PIX_DRV_DATA, 1, buffer.address()), -ISIS_NO_PAGE);

    // The logged file equals what the scanner sent, so it does not have the inverted grey values
    // that the host gets.
    const std::vector<uint8_t> file = firmware.takeSentImages().at(0).file;
    EXPECT_TRUE(platform::readFile(platform::toPath("C:/ProgramData/Kestra/Logfiles/IMG_1-FG.BMP")) ==
                std::string(file.begin(), file.end()));
}

// A sheet whose images arrive with their header but without a file: size and depth are 0, and the
// other properties stay as they were.
simulator::Sheet withoutImage(int32_t patchCode = 0) {
    return {.patchCode = patchCode, .edit = [](ImageInfo_t& info, std::vector<uint8_t>& file) {
                info.imageproperties.size = 0;
                info.imageproperties.bitsPerPixel = 0;
                file.clear();
            }};
}

TEST_F(Batch, TheSettingDecidesWhatADeletedPageAnswers) {
    for (const auto& [mode, outcome] : {std::pair{"0", 0}, {"1", -ISIS_EMPTY_WINDOW}, {"2", -ISIS_NO_PAGE}}) {
        SCOPED_TRACE(mode);
        test::setDriverSetting("BlankPageMode", mode);
        open();
        test::RecordingDriver& next = host.attachNextDriver();
        host.setAll({{TAG_SCANAHEAD, 1}});
        loadPaper(1, withoutImage());
        firmware.loadPaper(1);

        ASSERT_EQ(host.call(PIX_DRV_SPAGE), outcome);
        if (outcome != 0) {
            // Empties the record, so that the next take holds only what PIX_DRV_FORWARD sends.
            next.take();
            ASSERT_EQ(host.call(PIX_DRV_FORWARD), 0);
            EXPECT_EQ(IsisPage{.forwarded = next.take()}.number(TAG_IMAGEDELETED), 1);
            ASSERT_EQ(host.call(PIX_DRV_ESTACK), 0);
        }
        // Each round feeds a sheet without an image and then one with an image, so the page that
        // can be read has an even sheet number.
        EXPECT_EQ(host.readPage().sheet % 2, 0);
        ASSERT_EQ(host.call(PIX_DRV_SCANAHEADCLEAR), 0);
    }
}

TEST_F(Batch, ASeparatorSheetIsReportedAndGone) {
    open();
    host.attachNextDriver();
    host.setAll({{TAG_SCANAHEAD, 1}, {TAG_SCANTYPE, SCANTYPE_DUPLEX}, {TAG_DETECTJOBSEP, JOBSEP_DELETE}});
    loadPaper(1, withoutImage(1));
    firmware.loadPaper(1);

    ASSERT_EQ(host.call(PIX_DRV_SPAGE), -ISIS_BATCH_SEPARATOR);
    test::GuardedBuffer buffer(16);
    EXPECT_EQ(host.call(PIX_DRV_DATA, 16, buffer.address()), -ISIS_NO_PAGE);
    EXPECT_EQ(host.call(PIX_DRV_FORWARD), 0);
    EXPECT_EQ(host.call(PIX_DRV_ESTACK), 0);
    // Neither side of the separator turns up in the batch: its first pages are the two sides of
    // sheet 2.
    EXPECT_THAT(sheetsOf(host.scanBatch()), ElementsAre(2, 2));
}

} // namespace
} // namespace kestra::isis
