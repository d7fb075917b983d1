// Batches that go wrong or are given up: the host gets every page before the fault, then its status, and never hangs.
#include "tests/isis/bridge/driver_fixture.h"

namespace kestra::isis {
namespace {

using namespace testing;
using test::IsisBatch;

class Fault : public DriverTest {
protected:
    // The first page is begun, and the scanner is held with paper in its feeder and images in the API.
    void scanUntilHeld() {
        // A low limit makes the hold come after a few sheets. The log must be on as well, because
        // awaitHold() recognises the hold by its log line.
        test::setDriverSetting("MaxBuffers", "4");
        test::enableDriverLog();
        open();
        scanAllStreams();
        // Far more sheets than the limit lets through, so the feeder cannot run empty before the
        // hold.
        loadPaper(100'000);
        // Only the first page is begun. As the host reads nothing further, the sheets pile up
        // until the driver brakes the scanner.
        ASSERT_EQ(host.call(PIX_DRV_SPAGE), 0);
        awaitHold();
    }

    // Sheet numbers follow the simulator's count of fed sheets, which goes on from batch to batch.
    // Call this while the scanner stands still and before the scan that feeds the sheet, or the
    // number is already out of date.
    int32_t nextSheet() const { return static_cast<int32_t>(firmware.status().sheetsFed + 1); }
};

TEST_F(Fault, AnAbortUnderHoldStopsAtOnceAndLeavesNoPageBehind) {
    scanUntilHeld();
    ASSERT_EQ(host.call(PIX_DRV_EZONE), 0);

    // Checked without waiting: the scanner must have stopped by the time EZONE returns. Only the
    // release of the brake may come a little later.
    EXPECT_EQ(firmware.status().state, KES_STATE_NOT_READY);
    EXPECT_TRUE(firmware.waitUntil([](const auto& status) { return !status.braked; }));
    EXPECT_EQ(host.get(TAG_SCANAHEAD_PAGES), 0);
    EXPECT_TRUE(logHas("-- PREMATURE EZONE-MESSAGE --> ABORTED --"));
    EXPECT_FALSE(logHas("Error Waiting"));

    // The sheets fed before the abort are in this number. A page left over from the abandoned scan
    // would therefore show a smaller one, and a page sequence that was not reset would not begin
    // with window 1.
    const int32_t sheet = nextSheet();
    const test::IsisPage page = host.readPage();
    EXPECT_EQ(page.sheet, sheet);
    EXPECT_EQ(page.window, 1);
}

TEST_F(Fault, OneThatFollowsACompleteBatchIsReportedOnce) {
    open();
    host.setAll({{TAG_SCANAHEAD, 1}});
    loadPaper(1);
    // Holding back the answer to the stop command keeps the batch in its last step, with its only
    // page already delivered, so that the fault can arrive in just that gap.
    firmware.withhold("notready");
    ASSERT_EQ(host.readPage().sheet, 1);
    ASSERT_TRUE(firmware.waitForCommand("notready"));
    ASSERT_EQ(host.ask<uint32_t>(PIX_DRV_STACK).value, STACK_EMPTY);

    firmware.raiseFault({CTYPE_SCANERROR_INTERLOCK, 110});
    // The scanner is clear again before the stop is answered, so the error seen below can only be
    // the one that the driver has kept.
    firmware.clearError();
    firmware.releaseWithheld();
    EXPECT_TRUE(test::eventually([&] { return host.ask<uint32_t>(PIX_DRV_STACK).outcome == -ISIS_COVER_OPEN; }));

    // loadPaper() asks the same stack question until it hears of paper, so it would fail here if
    // the old error were given again and again.
    loadPaper(1);
    EXPECT_EQ(host.readPage().sheet, 2);
}

TEST_F(Fault, ClosingUnderHoldDisconnects) {
    scanUntilHeld();
    EXPECT_EQ(host.close(), 0);
    // Exactly one: the hold must neither prevent the disconnect nor cause a second one.
    EXPECT_EQ(firmware.commands("disconnect").size(), 1);
    EXPECT_FALSE(platform::Module::loaded("KesApi.dll"));
}

TEST_F(Fault, UnloadingUnderHoldReleasesTheScanner) {
    scanUntilHeld();
    // The host skips close() here, so the unloading itself has to let go of the USB device.
    host.unload();
    EXPECT_FALSE(scanner.usb().status().open);
}

TEST_F(Fault, TheYieldProcedureAbortsTheWaitButLosesNoSheet) {
    open();
    host.setAll({{TAG_SCANAHEAD, 1}});
    firmware.stepImages(0);
    loadPaper(5);

    // The host gives up once. The sheet may still be under assembly when it asks again, and that wait must go on.
    bool canceled = false;
    host.setYield([&]() -> int16_t {
        // The flag is exchanged only once a sheet has been fed, because the left side is tested
        // first. The first call after that cancels, and later ones return 0 and let the wait go
        // on.
        return firmware.status().sheetsFed == 1 && !std::exchange(canceled, true) ? -ISIS_CANCELED : 0;
    });
    EXPECT_EQ(host.call(PIX_DRV_SPAGE), -ISIS_CANCELED);
    // The canceled wait must also have stopped the scanner, or it would go on feeding the
    // remaining sheets.
    ASSERT_TRUE(firmware.waitForCommand("notready"));

    EXPECT_EQ(host.readPage().sheet, 1);
    // Of five sheets one was fed. It was delivered by the second request, and no new scan was
    // needed for it.
    EXPECT_EQ(firmware.status().sheetsInFeeder, 4);
}

TEST_F(Fault, TheHostMayCloseFromItsYieldProcedure) {
    open();
    firmware.stepSheets(0);
    loadPaper(1);
    // The close runs inside the wait of SPAGE and takes the connection away from under it. SPAGE
    // must then come back with an error instead of waiting for a sheet that cannot come.
    host.setYield([&] { return static_cast<int16_t>(host.close()); });

    EXPECT_LT(host.call(PIX_DRV_SPAGE), 0);
    EXPECT_FALSE(scanner.usb().status().open);
}

TEST_F(Fault, AScanThatTheHostClearsWhileItWaitsIsNotStartedAgain) {
    open();
    firmware.stepSheets(0);
    loadPaper(5);
    // The scan is cleared first and the simulator released afterwards, so the outer wait finds its
    // scan gone while the scanner is free to feed.
    host.setYield([&] {
        host.send(PIX_DRV_SCANAHEADCLEAR);
        firmware.runFreely();
        return int16_t{0};
    });

    EXPECT_EQ(host.call(PIX_DRV_SPAGE), -ISIS_NO_PAGE);
    // One start, for the request itself. The wait must not take the cleared scan for a reason to
    // begin another.
    EXPECT_EQ(firmware.commands("start").size(), 1);
}

TEST_F(Fault, ASheetThatTheHostTakesWhileItWaitsIsNotPassedOver) {
    open();
    host.setAll({{TAG_SCANAHEAD, 1}});
    firmware.stepSheets(0);
    loadPaper(3);
    bool asked = false;
    host.setYield([&]() -> int16_t {
        // The flag is set before the inner SPAGE, which may call this procedure again while it
        // waits. Without that, the requests would nest without end.
        if (std::exchange(asked, true))
            return 0;
        firmware.runFreely();
        // A result of 0 lets the outer wait go on, although the sheet it was waiting for has now
        // been taken by the inner request. The batch must still show 1, 2, 3 with no gap.
        return static_cast<int16_t>(host.call(PIX_DRV_SPAGE));
    });

    EXPECT_THAT(sheetsOf(host.scanBatch()), ElementsAre(1, 2, 3));
}

TEST_F(Fault, AnImageOfNoStreamStopsTheScanAndIsReportedAfterItsSheet) {
    test::enableDriverLog();
    open();
    host.setAll({{TAG_SCANAHEAD, 1}, {TAG_SCANTYPE, SCANTYPE_DUPLEX}});
    // Two sheets may be fed: the good one and the one with the bad back. The third stays in the
    // feeder for the second batch.
    firmware.stepSheets(2);
    loadPaper(1);

    // Without its back, this sheet is still under assembly when the scan has ended.
    firmware.loadPaper(1, {.edit = [](ImageInfo_t& info, auto&) {
                           if (info.imageproperties.side != KES_IP_SIDE_FRONT)
                               info.imageproperties.stream = 6;
                       }});
    firmware.loadPaper(1);

    const IsisBatch batch = host.scanBatch();
    // Both sides of sheet 1, then the front of sheet 2, whose back was refused. The error must not
    // overtake that front.
    EXPECT_THAT(sheetsOf(batch), ElementsAre(1, 1, 2));
    EXPECT_EQ(batch.ending, -ISIS_BUFFER_OVERRUN);
    EXPECT_TRUE(logHas("[KesICB] Error invalid stream 6"));

    firmware.runFreely();
    const IsisBatch rest = host.scanBatch();
    // The error ended one batch only: the third sheet comes complete, with both sides.
    EXPECT_THAT(sheetsOf(rest), ElementsAre(3, 3));
    EXPECT_EQ(rest.ending, -ISIS_NO_PAGE);
}

TEST_F(Fault, AJamUnderHoldLosesNoPageAndRepeatsNoNumber) {
    constexpr size_t SHEETS = 6;
    ProfileData counting = firmware.profile();
    // The counter steps with each page, so a page that was lost or counted twice shows in the
    // number read at the end.
    counting.counter[0].incrBy = EnumEvent::EVERY_PAGE;
    // Must come before open(), during which the driver fetches the default profile.
    firmware.setDefaultProfile(counting);
    test::setDriverSetting("MaxBuffers", "4");
    test::enableDriverLog();
    open();
    host.setAll({{TAG_SCANAHEAD, 1}, {TAG_ENDORSER_INCSTART, 100}, {TAG_ENDORSER_INCSTEP, 1}});
    firmware.stepSheets(SHEETS);
    loadPaper(100);
    ASSERT_EQ(host.readPage().outcome, 0);
    awaitHold();
    // Every sheet fed has also sent its images. Otherwise the jam could cost a page for reasons
    // that have nothing to do with the hold.
    ASSERT_TRUE(firmware.waitUntil([](const auto& status) { return status.imagesSent == status.sheetsFed; }));
    firmware.raiseFault(simulator::PAPER_JAM);
    ASSERT_TRUE(test::eventually([] { return logHas("CTYPE_SCANERROR_PAPERJAM"); }));

    // The host is slow enough to find the fault waiting for it.
    const size_t fed = firmware.status().sheetsFed;
    // Sheet 1 was read before the hold. All the others must come in order, and only after the last
    // of them may the jam be reported.
    for (size_t sheet = 2; sheet <= fed; ++sheet)
        ASSERT_EQ(host.readPage().sheet, sheet);
    ASSERT_TRUE(test::eventually([&] { return host.ask<uint32_t>(PIX_DRV_STACK).outcome == -ISIS_PAPER_JAM; }));

    firmware.clearError();
    firmware.runFreely();
    host.setAll({{TAG_CONTRAST, 1}}); // so that the profile is sent again, with its counters
    ASSERT_EQ(host.readPage().outcome, 0);
    // Numbering starts at 100 for sheet 1, so the first page after the jam carries 100 plus the
    // sheets fed before it. With six sheets these had 100 to 105, and the next page gets 106.
    EXPECT_EQ(host.get(TAG_LASTPAGE_IA1), 100 + fed);
}

TEST_F(Fault, AScanErrorComesAfterThePagesBeforeIt) {
    struct Case {
        simulator::Fault fault;
        size_t pages;
        int error;
    };
    // Two good duplex sheets give four pages in each case. The jammed sheet adds none, the opened
    // cover leaves its front, and the double feed is reported after both of its sides.
    const Case cases[] = {
        {simulator::PAPER_JAM, 4, ISIS_PAPER_JAM},
        {{CTYPE_SCANERROR_INTERLOCK, 0, 1}, 5, ISIS_COVER_OPEN}, // between the front and the back
        {simulator::DOUBLE_FEED, 6, ISIS_DOUBLE_FEED},
    };
    open();
    host.setAll({{TAG_SCANAHEAD, 1}, {TAG_SCANTYPE, SCANTYPE_DUPLEX}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        loadPaper(2);
        firmware.loadPaper(1, {.fault = c.fault});

        const IsisBatch batch = host.scanBatch();
        EXPECT_EQ(batch.pages.size(), c.pages);
        EXPECT_EQ(batch.ending, -c.error);

        loadPaper(1);
        // The host has had its error, but the scanner still has the fault, so a new scan is
        // refused until it is cleared.
        EXPECT_EQ(host.call(PIX_DRV_SPAGE), -ISIS_BUSY);
        firmware.clearError();
        const int32_t sheet = nextSheet();
        EXPECT_THAT(sheetsOf(host.scanBatch()), ElementsAre(sheet, sheet));
        ASSERT_EQ(host.call(PIX_DRV_SCANAHEADCLEAR), 0);
    }
}

TEST_F(Fault, AnEmptyFeederStartsNoScan) {
    open();
    EXPECT_THAT(host.ask<uint32_t>(PIX_DRV_STACK), FieldsAre(0, STACK_EMPTY));
    EXPECT_EQ(host.call(PIX_DRV_SPAGE), -ISIS_NO_PAGE);

    // With this setting the question itself scans.
    test::setDriverSetting("Feeder_Dazurada", "1");
    // Opened again because the setting has to be in place before the driver opens.
    open();
    EXPECT_EQ(host.ask<uint32_t>(PIX_DRV_STACK).outcome, -ISIS_NO_PAGE);
    // Neither the request for a page nor the stack question, in either mode, may start the scanner
    // on an empty feeder.
    EXPECT_THAT(firmware.commands("start"), IsEmpty());
    loadPaper(1);
    // loadPaper() only asked about the stack, yet a sheet was fed: with this setting the question
    // starts the scan.
    EXPECT_EQ(firmware.status().sheetsFed, 1);
}

TEST_F(Fault, WithoutAScannerTheDriverStillAnswersAndCanConnectLater) {
    scanner.usb().unplug();
    EXPECT_EQ(host.open(), -ISIS_NOT_RESPONDING);
    EXPECT_EQ(host.get(TAG_SCANAHEAD_PAGES), 0);
    EXPECT_EQ(host.call(PIX_DRV_SPAGE), -ISIS_NO_PAGE);
    // A positive code, unlike the negated errors above.
    EXPECT_EQ(host.call(PIX_DRV_SET_DIALOG), ISIS_CANCELED);

    scanner.usb().plugIn();
    // SDRIVER connects on its own, without another open().
    ASSERT_EQ(host.call(PIX_DRV_SDRIVER), 0);
    loadPaper(1);
    EXPECT_EQ(host.readPage().sheet, 1);
}

TEST_F(Fault, APulledCableComesAfterWhatHadArrived) {
    test::enableDriverLog();
    open();
    host.setAll({{TAG_SCANAHEAD, 1}, {TAG_SCANTYPE, SCANTYPE_DUPLEX}});
    // Three images in duplex are both sides of sheet 1 and the front of sheet 2.
    firmware.stepImages(3);
    loadPaper(10);
    ASSERT_EQ(host.readPage().sheet, 1);
    // The third image must have reached the driver before the cable goes, or the expected pages
    // would depend on timing.
    ASSERT_TRUE(test::eventually([] { return logHas("[KesICB] Img[2][0,2] Res"); }));
    scanner.usb().unplug();

    const IsisBatch rest = host.scanBatch();
    // The front of sheet 1 was read above, so its back and the front of sheet 2 remain. Sheet 2 is
    // delivered although its back never came, and the error follows.
    EXPECT_THAT(sheetsOf(rest), ElementsAre(1, 2));
    EXPECT_EQ(rest.ending, -ISIS_PROTOCOL);
    EXPECT_EQ(host.close(), 0);
    EXPECT_TRUE(logHas("[KesCmd] ScannerDisconnect >>>"));
}

TEST_F(Fault, AfterAPulledCableTheNextStartConnectsAgain) {
    scanUntilHeld();
    scanner.usb().unplug();
    // Waits until the driver itself has learned of the loss, so that EZONE gives up a scan whose
    // connection is known to be gone.
    ASSERT_TRUE(test::eventually([] { return logHas("CTYPE_ERROR"); }));
    ASSERT_EQ(host.call(PIX_DRV_EZONE), 0);

    scanner.usb().plugIn();
    ASSERT_EQ(host.call(PIX_DRV_SDRIVER), 0);
    loadPaper(1);
    const int32_t sheet = nextSheet();
    EXPECT_EQ(host.readPage().sheet, sheet);
}

TEST_F(Fault, TheMostDetailedLogFollowsThePhaseThroughAPulledCable) {
    const auto phases = [] {
        std::vector<std::string> changes;
        const std::string log = test::driverLog();
        // Each search goes on one character after the last hit, and each entry is cut at the
        // carriage return that ends its log line.
        for (size_t at = log.find("[Flow] "); at != log.npos; at = log.find("[Flow] ", at + 1))
            changes.push_back(log.substr(at, log.find('\r', at) - at));
        return changes;
    };
    test::enableDriverLog(3);
    open();
    scanAllStreams();
    // Enough paper that the scan is still going when the cable is pulled. One that ended normally
    // would log a change to Idle instead of Abandoned.
    loadPaper(100);
    ASSERT_EQ(host.call(PIX_DRV_SPAGE), 0);
    scanner.usb().unplug();
    ASSERT_TRUE(test::eventually([] { return logHas("CTYPE_ERROR"); }));
    ASSERT_EQ(host.call(PIX_DRV_EZONE), 0);
    EXPECT_THAT(phases(),
                ElementsAre("[Flow] Idle -> Starting", "[Flow] Starting -> Scanning", "[Flow] Scanning -> Abandoned"));

    scanner.usb().plugIn();
    ASSERT_EQ(host.call(PIX_DRV_SDRIVER), 0);
    // EZONE alone leaves the phase at Abandoned. Only the new connection returns it to Idle, and
    // then scanning works again.
    EXPECT_THAT(phases(), Contains("[Flow] Abandoned -> Idle"));
    loadPaper(1);
    EXPECT_EQ(host.readPage().outcome, 0);
}

TEST_F(Fault, ACablePulledBetweenBatchesDoesNotFailTheNextConnection) {
    test::enableDriverLog();
    open();
    scanner.usb().unplug();
    ASSERT_TRUE(test::eventually([] { return logHas("CTYPE_ERROR"); }));

    scanner.usb().plugIn();
    ASSERT_EQ(host.call(PIX_DRV_SDRIVER), 0);
    // Not the fixture's loadPaper(), which asks until paper is reported and would pass over an
    // error on the way. Here the first answer other than empty is kept and must be without error.
    firmware.loadPaper(1);
    test::Answer<uint32_t> stack;
    ASSERT_TRUE(test::eventually([&] { return (stack = host.ask<uint32_t>(PIX_DRV_STACK)).value != STACK_EMPTY; }));
    EXPECT_THAT(stack, FieldsAre(0, STACK_LOADED));
}

TEST_F(Fault, AStartThatIsRefusedGivesItsStatusAndTheNextOneWorks) {
    struct Case {
        const char* command;
        uint32_t code;
        int error;
    };
    // The refusal of the profile comes last, because it leaves the tags at an earlier value, which
    // is checked after the loop.
    const Case cases[] = {
        {"setsheets", ERR_SCANNER_NOTIDLE, ISIS_WRONG_STATE},
        {"ready", ERR_SCANNER_NOCONFIG, ISIS_BAD_SETUP},
        {"start", ERR_SCANNER_NOTREADY, ISIS_NOT_READY},
        {"config", ERR_SCANNER_INVALIDCONFIG, ISIS_BAD_SCANNER_PARAMETERS},
    };
    open();
    loadPaper(1);
    int32_t contrast = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A new contrast in each round changes the profile, so it has to be sent again and the
        // config command is really given.
        host.setAll({{TAG_CONTRAST, ++contrast}});
        firmware.refuse(c.command, c.code);
        EXPECT_EQ(host.call(PIX_DRV_SPAGE), -c.error);
    }
    // The four rounds set 1 to 4. The profile with 4 was refused, so the scanner still has 3, and
    // that is what the tag must show.
    EXPECT_EQ(host.get(TAG_CONTRAST), contrast - 1) << "the tags show the profile that the scanner has kept";
    EXPECT_EQ(host.readPage().sheet, 1);
}

TEST_F(Fault, AScannerThatSendsNothingTimesOut) {
    ProfileData profile = firmware.profile();
    profile.scanner.reactiontoDFDetection = EnumDfReaction::STOP; // or the driver would wait for the operator
    firmware.setDefaultProfile(profile);
    open();
    // The scanner accepts the start but feeds nothing, so the wait can end only through the time
    // limit.
    firmware.stepSheets(0);
    loadPaper(1);
    host.setAll({{TAG_MAXTIME, 1}, {TAG_ERRORS_AT_FRONT_PANEL_ONLY, 0}});
    EXPECT_EQ(host.call(PIX_DRV_SPAGE), -ISIS_TIMEOUT);

    host.setAll({{TAG_MAXTIME, 0}});
    firmware.runFreely();
    // The sheet never left the feeder during the timeout, so it is still number 1.
    EXPECT_EQ(host.readPage().sheet, 1);
}

TEST_F(Fault, ABadImageIsReportedAndTheBatchCanGoOn) {
    using Edit = void (*)(ImageProperties_t&);
    const std::pair<Edit, int> cases[] = {
        {[](ImageProperties_t& header) { header.lines += 1; }, ISIS_BAD_IMAGE},
        {[](ImageProperties_t& header) { header.compression = KES_IP_COMPRESSION_GROUP4; }, ISIS_BAD_IMAGE},
        {[](ImageProperties_t& header) { header.compression = 1; }, ISIS_BAD_IMAGE},
        {[](ImageProperties_t& header) { header.side = KES_IP_SIDE_FRONT, header.stream = BITONAL; },
         ISIS_BUFFER_OVERRUN},
    };
    open();
    host.setAll({{TAG_SCANAHEAD, 1}, {TAG_SCANTYPE, SCANTYPE_DUPLEX}});
    loadPaper(1);
    // The edit runs for every image of its sheet, so front and back are both spoiled. The bad
    // sheets are numbers 2 to 5, between the good sheets 1 and 6.
    for (const auto& [edit, error] : cases)
        firmware.loadPaper(1, {.edit = [edit = edit](ImageInfo_t& info, auto&) { edit(info.imageproperties); }});
    firmware.loadPaper(1);

    ASSERT_EQ(host.scanBatch().pages.size(), 2);
    for (const auto& [edit, error] : cases) {
        // A bad image costs only its own page, so both sides of the sheet report an error. In the
        // last case both images claim to be the bitonal front, and the clash is reported once for
        // the sheet.
        for (int page = 0; page < (error == ISIS_BAD_IMAGE ? 2 : 1); ++page) {
            EXPECT_EQ(host.call(PIX_DRV_SPAGE), -error);
            ASSERT_EQ(host.call(PIX_DRV_ESTACK), 0);
        }
    }
    // Sheet 6 arrives with both sides, so none of the errors before it has shifted the pages or
    // ended the feeding for good.
    EXPECT_THAT(sheetsOf(host.scanBatch()), ElementsAre(6, 6));
}

TEST_F(Fault, AStartWithoutAProfileOrASetupListFails) {
    firmware.refuse("getconfigdefault", ERR_SCANNER_NOCONFIG);
    EXPECT_EQ(host.open(), -ISIS_BAD_SETUP);
    // The text breaks off in the middle of the profile, which counts as a protocol error. The
    // refusal above and the empty list below each have a code of their own.
    firmware.answer("getconfigdefault", "getconfigdefault_ack 158,(\"cut off\",(");
    EXPECT_EQ(host.call(PIX_DRV_SDRIVER), -ISIS_PROTOCOL);
    firmware.answer("configselection", "configselection_ack (())");
    EXPECT_EQ(host.call(PIX_DRV_SDRIVER), -ISIS_BAD_SCANNER_PARAMETERS);
    // Without a valid profile from the scanner, the driver must not send one either.
    EXPECT_THAT(firmware.commands("config"), IsEmpty());
}

TEST(Installation, AnApiThatLacksFunctionsIsRefusedEveryTime) {
    const test::Sandbox sandbox;
    // KesApi.dll is left out, because copy_file() throws if its target already exists.
    const auto folder = sandbox.install({"KesUsb3.pxn", "KesScn.dll"});
    // A real library under the expected name: it loads, but does not have the functions that the
    // driver looks up.
    std::filesystem::copy_file(test::binaryFolder() / "StandInUI.dll", folder / "KesApi.dll");
    test::enableDriverLog();
    test::IsisHost host(folder / "KesUsb3.pxn");

    EXPECT_EQ(host.open(), -ISIS_NO_SYSTEM_DRIVER);
    // The second try must fail in the same way. The library found lacking must not pass as loaded.
    EXPECT_EQ(host.call(PIX_DRV_SDRIVER), -ISIS_NO_SYSTEM_DRIVER);
    // Two missing functions are named, so the lookup does not stop at the first.
    EXPECT_THAT(test::driverLog(), AllOf(HasSubstr(" KesApi.dll ScanStart undefined"),
                                         HasSubstr(" KesApi.dll GetScannerSetupRemoteName undefined")));
}

} // namespace
} // namespace kestra::isis
