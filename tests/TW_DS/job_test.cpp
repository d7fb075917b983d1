// From MSG_ENABLEDS to MSG_DISABLEDS: what the scanner is told, and what becomes of every page and every error.
#include "TW_DS/scanner/scan_stopper.h"
#include "platform/message_pump.h"
#include "profile/profile_data.h"
#include "tests/TW_DS/source_fixture.h"

#include <gmock/gmock.h>

#include <future>

namespace kestra::test {

using namespace kestra::twain;
namespace {

using simulator::FirmwareStatus;
using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

// Adds waiting for the scanner's state and for log lines, which other threads bring about, and
// access to DAT_PENDINGXFERS with its plain result.
class Job : public SourceFixture {
protected:
    void awaitFirmware(uint32_t state) {
        // A failed assertion leaves just this helper; the test that called it goes on.
        ASSERT_TRUE(firmware.waitUntil([=](const FirmwareStatus& status) { return status.state == state; }));
    }

    void awaitLog(const std::string& text) {
        // Searches the log from its beginning, so a line from an earlier job satisfies it too.
        // Tests that repeat a job remember the length of the log and search from there.
        ASSERT_TRUE(eventually([&] { return logText().find(text) != std::string::npos; })) << text;
    }

    // Hands back the result unchecked, so that a test can expect a failure or KESRC_NO_IMAGE_YET.
    // The count is left in lastPending.
    TwainResult pending(TW_UINT16 message) { return control(DAT_PENDINGXFERS, message, &lastPending); }

    TW_PENDINGXFERS lastPending{};
};

// An application may sleep in its message loop while its callback hears of a notification on our thread.
TEST_F(Job, WakesTheThreadThatEnabledTheSourceAfterEachNotification) {
    configure("[Logging]\nlevel=info\n");
    open();
    // Each thread has a message queue once it has looked for a message.
    const auto thread = [] {
        platform::dispatchWindowMessage();
        return std::to_string(platform::messageLoopOf(nullptr).thread);
    };
    firmware.loadPaper(1);
    // The thread stays, so that a message can still be posted to it.
    std::promise<std::string> enabled;
    std::promise<void> done;
    std::thread application([&] {
        // Called before the source is enabled, so that the message queue exists by the time the
        // source posts to this thread.
        const std::string self = thread();
        EXPECT_EQ(host.enable(), success());
        enabled.set_value(self);
        done.get_future().wait();
    });
    const std::string enabler = enabled.get_future().get();
    host.awaitNotification(MSG_XFERREADY);
    awaitLog("MSG_XFERREADY -> App\n");
    awaitLog("WM_NULL -> App thread " + enabler + "\n"); // once the callback has returned
    done.set_value();
    application.join();
    takeBatch();
    require(host.disable());

    const std::string self = thread();
    // The second job is enabled from the test's own thread, so the wake-up must follow to that
    // thread.
    require(host.enable());
    host.awaitNotification(MSG_CLOSEDSREQ); // the feeder is empty
    awaitLog("WM_NULL -> App thread " + self + "\n");
    // If both threads had the same id, the first job's log line would already have satisfied the
    // wait above.
    EXPECT_NE(enabler, self);
}

// An application may start the next job from its callback, once it has taken the batch there, and may even close and
// open the source again first. Those triplets come on the source's own thread, and the application's thread still
// waits for what follows.
TEST_F(Job, WakesTheApplicationsThreadAfterTheCallbackHasStartedTheNextJob) {
    configure("[Logging]\nlevel=info\n");
    const std::string self = "WM_NULL -> App thread " + std::to_string(platform::messageLoopOf(nullptr).thread);
    // The expected batch of a sheet: sides(3) is "3F 3B".
    const auto sides = [](uint32_t sheet) { return std::to_string(sheet) + "F " + std::to_string(sheet) + "B"; };
    // Counts across both passes, because the log keeps the lines of the first: 3 posts after one
    // pass, 6 after two.
    size_t posts = 0;
    for (const bool reopens : {false, true}) {
        SCOPED_TRACE(reopens ? "closed and opened again" : "enabled again");
        std::vector<std::string> batches;
        host.onNotification([&](TW_UINT16 message) {
            // The request to close must not start another job, or the test would not come to an
            // end.
            if (message != MSG_XFERREADY)
                return;
            batches.push_back(takeBatch());
            require(host.disable());
            if (reopens) {
                require(host.close());
                open();
            }
            // Paper follows the first batch but not the second. The job enabled after the second
            // batch thus finds the feeder empty, which ends the chain.
            if (batches.size() == 1)
                firmware.loadPaper(1);
            require(host.enable());
        });
        open();
        // The simulated scanner numbers its sheets on from pass to pass, so the expected numbers
        // start from its count.
        const uint32_t first = firmware.status().sheetsFed + 1;
        firmware.loadPaper(1);
        require(host.enable());
        host.awaitNotification(MSG_CLOSEDSREQ); // the second job found the feeder empty
        require(host.disable());
        require(host.close()); // once the last notification has ended
        // The callback refers to locals of this pass, so it must be gone before they are. Closing
        // the source first makes sure that it is no longer running.
        host.onNotification({});
        EXPECT_THAT(batches, ElementsAre(sides(first), sides(first + 1)));
        posts += 3; // two images announced and the request to close
        EXPECT_THAT(wakeUps(), AllOf(SizeIs(posts), Each(self)));
    }
}

TEST_F(Job, TellsTheScannerHowManySheetsToFeed) {
    struct Case {
        int transfers;
        uint32_t sheetCount;
        bool autoscan;
        uint32_t sheets;
    };
    // The smaller limit counts: 7 transfers and 3 sheets give 3. A transfer count of -1 and a
    // sheet count of 0 set no limit, and both together give 0. 65537 must not shrink to its low 16
    // bits, which would be 1; without another limit it is capped at 32767. Without CAP_AUTOSCAN a
    // single sheet is fed.
    const Case cases[] = {{-1, 0, true, 0}, {-1, 5, true, 5},    {7, 0, true, 7},          {7, 3, true, 3},
                          {7, 9, true, 7},  {7, 65537, true, 7}, {-1, 65537, true, 32767}, {7, 3, false, 1}};
    open();
    for (const Case& row : cases) {
        SCOPED_TRACE(&row - cases);
        set(CAP_XFERCOUNT, row.transfers);
        set(CAP_SHEETCOUNT, row.sheetCount);
        set(CAP_AUTOSCAN, row.autoscan);
        ASSERT_EQ(host.enable(), success());
        EXPECT_EQ(firmware.status().sheetLimit, row.sheets);
        // Waiting for this request before disabling also keeps it from being mistaken for that of
        // the next row.
        host.awaitNotification(MSG_CLOSEDSREQ); // the feeder is empty
        ASSERT_EQ(host.disable(), success());
    }
}

TEST_F(Job, CountsImagesDownWhenConfiguredTo) {
    configure("[Compatibility]\nxfercountsemantics=1\n");
    open();
    set(CAP_XFERCOUNT, 3);
    startScan(5);
    // Three images at two per sheet need two sheets, rounded up. The other three sheets of the
    // five loaded stay in the feeder.
    EXPECT_EQ(firmware.status().sheetLimit, 2U);
    // The count reaches 0 after the third image, although the second sheet has a back as well.
    for (const int remaining : {2, 1, 0}) {
        takePage();
        EXPECT_EQ(host.endTransfer(), remaining);
    }
    EXPECT_EQ(host.disable(), success());
}

TEST_F(Job, DoesNotCountDownToZeroOverAnError) {
    configure("[Compatibility]\nxfercountsemantics=1\n");
    open();
    set(CAP_XFERCOUNT, 2);
    // The two images of the sheet use up the transfer count of 2. The double feed comes behind
    // them and would go unnoticed if the count had already ended the job at 0.
    firmware.loadPaper(1, {.fault = simulator::DOUBLE_FEED});
    startScan(0);
    EXPECT_EQ(takeBatch(), "1F 1B TWCC_PAPERDOUBLEFEED");
    EXPECT_EQ(host.endTransfer(), 0);
}

TEST_F(Job, CountsSheetsAndImagesAndReadsTheCountersBack) {
    open();
    set(KESCAP_COUNTER1, 100);
    const auto metrics = [&] {
        // The unary plus below turns the members into plain values, since std::pair takes
        // references and these structures are packed.
        TW_METRICS counted{};
        require(control(DAT_METRICS, MSG_GET, &counted));
        return std::pair(+counted.SheetCount, +counted.ImageCount);
    };

    startScan(2);
    takePage();
    // While an image is held, the counter is the one that came with that image. Once the source is
    // disabled, it is read from the scanner's profile, as checked further down.
    EXPECT_EQ(host.current(KESCAP_COUNTER1), Item(imageInfo(KES_TWEI_COUNTER1).Item));
    host.endTransfer();
    EXPECT_EQ(takeBatch(), "1B 2F 2B");
    require(host.disable());
    EXPECT_EQ(metrics(), std::pair(2U, 4U));
    EXPECT_EQ(host.current(KESCAP_COUNTER1), Item(firmware.profile().counter[0].value));

    // A sheet with the same id as the last one, and an error, which is no image.
    firmware.loadPaper(1, {.edit = [](ImageInfo_t& info, auto&) { info.imageproperties.seqId = 2; }});
    firmware.loadPaper(1, {.fault = simulator::PAPER_JAM});
    startScan(0);
    EXPECT_EQ(takeBatch(), "2F 2B TWCC_PAPERJAM");
    require(host.disable());
    // The counts begin anew with the job. The sheet counts although its id equals that of the last
    // sheet before, and the jam adds no image.
    EXPECT_EQ(metrics(), std::pair(1U, 2U));
}

TEST_F(Job, ReportsAFaultAfterTheLastImageBeforeItAndScansAgain) {
    // The sheet numbers run on from case to case, which is why the second begins with sheet 4. The
    // second fault lets one image of the faulty sheet through, the double feed both, and the other
    // two none.
    const std::pair<simulator::Fault, const char*> cases[] = {
        {simulator::PAPER_JAM, "1F 1B TWCC_PAPERJAM"},
        {{CTYPE_SCANERROR_PAPERINSIDE, 1, 1}, "4F 4B 5F TWCC_PAPERJAM"},
        {simulator::DOUBLE_FEED, "7F 7B 8F 8B TWCC_PAPERDOUBLEFEED"},
        {{CTYPE_SCANERROR_INTERLOCK}, "10F 10B TWCC_INTERLOCK"},
    };
    open();
    for (const auto& [fault, expected] : cases) {
        SCOPED_TRACE(expected);
        // A good sheet goes in front of the faulty one, and startScan(3) puts three more behind
        // them that must not turn up in the batch.
        firmware.loadPaper(1);
        firmware.loadPaper(1, {.fault = fault});
        startScan(3);
        // The scanner has stopped while the application still holds the first image.
        awaitFirmware(KES_STATE_NOT_READY);
        EXPECT_EQ(takeBatch(), expected);

        // Preset to 1, so that the 0 below proves that the source has written the structure. An
        // error takes the place of an image but has no width.
        TW_IMAGEINFO info{.ImageWidth = 1};
        EXPECT_EQ(image(DAT_IMAGEINFO, &info), success());
        EXPECT_EQ(+info.ImageWidth, 0);
        // An error is ended like an image, and the number of images still to come is reported as
        // unknown.
        EXPECT_EQ(host.endTransfer(), -1);
        EXPECT_EQ(takePage(), "TWCC_OPERATIONERROR") << "an error is reported once";
        require(host.disable());
        firmware.clearError();
        expectCleanJob();
    }
}

TEST_F(Job, KeepsAJamBehindTheImagesThatItOvertook) {
    configure("[Logging]\nlevel=error\n");
    open();
    // One sheet may be fed, but its images are held back, so that the jam can be sent ahead of
    // them.
    firmware.stepSheets(1);
    firmware.stepImages(0);
    firmware.loadPaper(2);
    require(host.enable());
    ASSERT_TRUE(firmware.waitUntil([](const FirmwareStatus& status) { return status.sheetsFed == 1; }));

    firmware.sendText("error 603 131 1");
    // The error must have arrived before the images are let go, or it would not have overtaken
    // them.
    awaitLog("Received error 603 for seqId 1");
    firmware.stepImages(2);
    host.awaitNotification(MSG_XFERREADY);
    EXPECT_EQ(takeBatch(), "1F 1B TWCC_PAPERJAM");
}

TEST_F(Job, ReportsAJamOnTheFirstSheetButNotWhatHappenedWhileIdle) {
    configure("[Logging]\nlevel=error\n");
    open();
    firmware.raiseFault({CTYPE_SCANERROR_INTERLOCK});
    // Clearing the fault before its report has arrived would leave it open whether the source
    // heard of it while idle.
    awaitLog("Received error 601");
    firmware.clearError();
    expectCleanJob();

    set(ICAP_XFERMECH, TWSX_MEMORY);
    firmware.loadPaper(1, {.fault = simulator::PAPER_JAM});
    startScan(0);
    EXPECT_EQ(host.transferMemory(32768).result, failure(TWCC_PAPERJAM));
    // The reset uses up the error and leaves no transfer behind, so the MSG_ENDXFER that follows
    // is out of sequence.
    EXPECT_EQ(pending(MSG_RESET), success());
    EXPECT_EQ(pending(MSG_ENDXFER), failure(TWCC_SEQERROR));
}

TEST_F(Job, ReportsAnUnusableImageInItsPlaceAndKeepsTheRest) {
    open();
    // The back of the first sheet claims 1 << 30 lines, far more than its data can hold. The sheet
    // added by startScan(1) is intact.
    firmware.loadPaper(1, {.edit = [](ImageInfo_t& info, auto&) {
                           if (info.imageproperties.side == KES_IP_SIDE_BACK)
                               info.imageproperties.lines = 1 << 30;
                       }});
    startScan(1);
    EXPECT_EQ(takeBatch(), "1F TWCC_OPERATIONERROR");

    // Resetting an error discards nothing.
    awaitFirmware(KES_STATE_READY);
    require(pending(MSG_RESET));
    // The images behind the error are announced anew after the reset.
    host.awaitNotification(MSG_XFERREADY);
    EXPECT_EQ(takeBatch(), "2F 2B");
}

TEST_F(Job, NeverEndsWellAfterAPageWasLostOnTheWay) {
    configure("[Logging]\nlevel=error\n");
    open();
    const auto losePage = [&] {
        // Remembered before the page is sent, so that the error of an earlier round is not taken
        // for this one.
        const size_t logged = logText().size();
        // The header announces 100 bytes but 10 follow, so the image cannot be put together.
        firmware.sendImage({.imageproperties = {.size = 100}}, std::vector<uint8_t>(10));
        ASSERT_TRUE(eventually([&] { return logText().find("Received error", logged) != std::string::npos; }));
    };

    // The loss becomes known while the application holds this image, and the scanner has sent all the others.
    const std::pair<int, const char*> moments[] = {
        {0, "1F 1B TWCC_OPERATIONERROR"}, {2, "4F 4B TWCC_OPERATIONERROR"}, {3, "6B TWCC_OPERATIONERROR"}};
    // Each round feeds two sheets. In the second, 3F and 3B are taken first and 4F and 4B remain.
    // In the first, the batch breaks off after 1B although sheet 2 was fed.
    for (const auto& [taken, rest] : moments) {
        startScan(2);
        awaitFirmware(KES_STATE_READY);
        for (int page = 0; page < taken; ++page) {
            takePage();
            host.endTransfer();
        }
        losePage();
        EXPECT_EQ(takeBatch(), rest);
        require(host.disable());
    }

    // Of a scan that began at the device, before the source was enabled, and with no page to follow.
    require(host.setArray(CAP_DEVICEEVENT, {KESDE_START}));
    ASSERT_TRUE(firmware.startAtDevice());
    // The loss is known before the source is enabled, yet it must still be reported as the sole
    // outcome of the job.
    losePage();
    startScan(0);
    EXPECT_EQ(takeBatch(), "TWCC_OPERATIONERROR");
}

TEST_F(Job, LeavesNoPageForTheNextWhereverItIsBrokenOff) {
    // Each entry starts a job and leaves it in a different state. Fifty sheets keep the scanner
    // busy, so that images are still on their way when the job is broken off.
    const std::pair<const char*, std::function<void()>> breaks[] = {
        {"before the first image",
         [&] {
             firmware.stepImages(0);
             firmware.loadPaper(50);
             require(host.enable());
         }},
        {"with an image waiting", [&] { startScan(50); }},
        {"within a transfer",
         [&] {
             startScan(50);
             takePage();
         }},
        {"after MSG_RESET",
         [&] {
             startScan(50);
             require(pending(MSG_RESET));
             require(pending(MSG_GET));
             EXPECT_EQ(lastPending.Count, 0);
         }},
        {"with an error waiting and images behind it",
         [&] {
             // An unknown file format makes the first sheet's images unusable. The error waits in
             // front while good images pile up behind it.
             firmware.loadPaper(1, {.edit = [](ImageInfo_t& info, auto&) { info.imageproperties.fileformat = 9; }});
             startScan(50);
         }},
    };
    open();
    for (const auto& [name, breakOff] : breaks) {
        SCOPED_TRACE(name);
        breakOff();
        ASSERT_EQ(host.disable(), success());
        // The second call is out of sequence, which shows that the first one really ended the job.
        EXPECT_EQ(host.disable(), failure(TWCC_SEQERROR));
        EXPECT_EQ(firmware.status().state, KES_STATE_NOT_READY);
        // A page left over from the broken job would turn up in this one.
        expectCleanJob();
    }
}

TEST_F(Job, CanBeStoppedFromAnotherThreadWhileItWaits) {
    configure("[Logging]\nlevel=info\n");
    open();
    for (const bool disable : {false, true}) {
        // The second sheet is held back. After both images of the first, MSG_ENDXFER has to wait
        // for an image that does not come.
        firmware.stepSheets(1);
        startScan(2);
        takePage();
        host.endTransfer();
        takePage();
        const size_t logged = logText().size();
        auto waiting = std::async(std::launch::async, [&] { return host.endTransfer(); });
        // Stopping before the other thread waits would not test the wake-up. The search starts at
        // `logged`, so that the wait of the first round does not count.
        ASSERT_TRUE(eventually([&] { return logText().find("Wait for next image", logged) != std::string::npos; }));

        EXPECT_EQ(disable ? host.disable() : pending(MSG_STOPFEEDER), success());
        // The waiting call returns with no images left instead of failing.
        EXPECT_EQ(waiting.get(), 0);
        // MSG_STOPFEEDER ends the scan but leaves the source enabled.
        if (!disable)
            require(host.disable());
        expectCleanJob();
    }
}

TEST_F(Job, EndsAlthoughAnnouncedImagesNeverCome) {
    open();
    firmware.stepSheets(0);
    firmware.loadPaper(1);
    require(host.enable());
    // Three images are announced although no sheet was fed, and 100 bytes that form no image
    // follow. The source must turn this into an error that the application can take.
    firmware.sendText("available 3");
    scanner.usb().send(std::vector<uint8_t>(100, 0xEE));
    host.awaitNotification(MSG_XFERREADY);
    EXPECT_EQ(takePage(), "TWCC_OPERATIONERROR");
    EXPECT_EQ(host.disable(), success());
    // Closing must not wait for the announced images either.
    EXPECT_EQ(host.close(), success());
    open();
    expectCleanJob();
}

TEST_F(Job, PollsWithoutWaitingAndLosesNothing) {
    open();
    set(KESCAP_ENDXFER_NOWAIT, true);
    firmware.stepImages(1);
    startScan(1);
    EXPECT_EQ(takePage(), "1F");
    // The image after 1F is still held back, so the call returns at once. Until that image arrives
    // there is nothing to take, as the next line shows.
    EXPECT_EQ(pending(MSG_ENDXFER), TwainResult{KESRC_NO_IMAGE_YET});
    EXPECT_EQ(takePage(), "TWCC_NOMEDIA");

    firmware.stepImages(1);
    // The call has to be repeated until the next image has arrived; then it gives another code and
    // the loop ends.
    while (pending(MSG_ENDXFER).code == KESRC_NO_IMAGE_YET)
        continue;
    // One more MSG_ENDXFER before the new image has been taken must not skip it: 1B is still there
    // afterwards.
    EXPECT_EQ(host.endTransfer(), -1);
    EXPECT_EQ(takePage(), "1B");
}

TEST_F(Job, AsksToBeClosedOnlyIfTheApplicationStaysInThatJob) {
    configure("[Logging]\nlevel=info\n");
    open();
    startScan(1);
    takeBatch();
    // Disabled right after the last image, before the application has received a request to close.
    require(host.disable());

    // If the first job's request had survived, it would come before that of the second.
    firmware.stepSheets(1);
    set(KESCAP_ENDXFER_NOWAIT, true);
    startScan(2);
    // Taken after the new job has started, so the check below covers this job alone.
    const size_t logged = logText().size();
    takePage();
    while (pending(MSG_ENDXFER).code == KESRC_NO_IMAGE_YET)
        continue;
    takePage();
    // The second sheet is held back, so the job is still going on. Polling without a result must
    // not be taken for its end.
    for (int slice = 0; slice < 4; ++slice)
        ASSERT_EQ(pending(MSG_ENDXFER), TwainResult{KESRC_NO_IMAGE_YET});
    EXPECT_THAT(logText().substr(logged), Not(HasSubstr("MSG_CLOSEDSREQ")));

    require(pending(MSG_STOPFEEDER));
    while (pending(MSG_ENDXFER).code == KESRC_NO_IMAGE_YET)
        continue;
    // Now that the feeder was stopped and polling has come to its end, the application stays in
    // the finished job, and the request is due.
    host.awaitNotification(MSG_CLOSEDSREQ);
}

TEST_F(Job, FailsToStartWhenTheScannerRefusesAStepAndRecovers) {
    struct Case {
        const char* command;
        uint32_t code;
        TW_UINT16 condition;
    };
    // The condition depends on the step as well as on the code: ERR_SCANNER_NOTIDLE becomes
    // TWCC_SEQERROR for "config" but TWCC_OPERATIONERROR for "setsheets".
    const Case cases[] = {
        {"config", ERR_SCANNER_NOTIDLE, TWCC_SEQERROR},
        {"config", ERR_SCANNER_INVALIDCONFIG, TWCC_OPERATIONERROR},
        {"setsheets", ERR_SCANNER_NOTIDLE, TWCC_OPERATIONERROR},
        {"brake", ERR_SCANNER_NOTREADY, TWCC_OPERATIONERROR},
        {"ready", ERR_SCANNER_ERRORACTIVE, TWCC_OPERATIONERROR},
        {"start", ERR_SCANNER_NOTREADY, TWCC_OPERATIONERROR},
        {"continue", ERR_SCANNER_NOTREADY, TWCC_OPERATIONERROR},
    };
    open();
    int brightness = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.command);
        set(ICAP_BRIGHTNESS, brightness += 20); // an unchanged profile would not be sent
        firmware.loadPaper(3);
        firmware.refuse(row.command, row.code);
        EXPECT_EQ(host.enable(), failure(row.condition));
        // A failed start must not leave the scanner prepared or scanning, however far it had come.
        EXPECT_EQ(firmware.status().state, KES_STATE_NOT_READY);
        expectCleanJob();
    }

    set(ICAP_BRIGHTNESS, 0);
    // Unlike the refusals in the table, this one must not reach the application: the job that
    // follows succeeds.
    firmware.refuse("config", ERR_SCANNER_ERRORACTIVE, 2);
    expectCleanJob();
}

TEST_F(Job, DropsBlankImagesAndTellsWhatItFound) {
    open();
    require(host.setArray(CAP_DEVICEEVENT, {TWDE_IMAGEDELETED, TWDE_PAPERDOUBLEFEED, KESDE_INTEGRITYFAILED}));
    set(CAP_CAMERASIDE, TWCS_TOP);
    set(ICAP_AUTODISCARDBLANKPAGES, 1'000'000);
    // The threshold above was set while the top camera was selected, so it applies to the fronts.
    // Both fronts are dropped and the backs are kept.
    firmware.loadPaper(1, {.doubleFeed = true, .edit = [](ImageInfo_t& info, auto&) {
                               info.imageproperties.integrity = info.imageproperties.side == KES_IP_SIDE_FRONT ? 2 : 4;
                           }});
    startScan(1);
    EXPECT_EQ(takeBatch(), "1B 2B");
    // The double feed is told twice, for both images of the first sheet, although its front was
    // dropped. The integrity values 2 and 4 lead to one event between them.
    EXPECT_THAT(takeDeviceEvents(), ElementsAre(TWDE_IMAGEDELETED, TWDE_PAPERDOUBLEFEED, KESDE_INTEGRITYFAILED,
                                                TWDE_PAPERDOUBLEFEED, TWDE_IMAGEDELETED));
}

TEST_F(Job, TakesOverScansThatTheOperatorStarts) {
    open();
    require(host.setArray(CAP_DEVICEEVENT, {KESDE_START}));
    for (const char* batch : {"1F 1B 2F 2B", "3F 3B 4F 4B"}) {
        firmware.loadPaper(2);
        ASSERT_TRUE(firmware.startAtDevice());
        host.awaitNotification(MSG_DEVICEEVENT);
        EXPECT_THAT(takeDeviceEvents(), ElementsAre(KESDE_START));
        EXPECT_EQ(pending(MSG_GET), success()) << "it must not wait for images that are being held back";

        // Enabling the source joins the scan that is already running, and its first image is
        // announced as usual.
        require(host.enable());
        host.awaitNotification(MSG_XFERREADY);
        EXPECT_EQ(takeBatch(), batch);
        require(host.disable());
    }
    // The operator started both scans, so the source must not have sent a start command of its
    // own.
    EXPECT_THAT(firmware.commands("start"), ElementsAre());
    EXPECT_EQ(host.close(), success());
}

TEST_F(Job, TakesOverAScanThatTheOperatorStartsJustBeforeTheSource) {
    open();
    require(host.setArray(CAP_DEVICEEVENT, {KESDE_START}));
    firmware.loadPaper(2);
    scanner.usb().holdCompletions(true); // the scanner's report that it scans is still on its way
    ASSERT_TRUE(firmware.startAtDevice());
    // Runs on another thread because enabling waits for answers that are held back until
    // completions are let through again.
    auto enabled = std::async(std::launch::async, [&] { return host.enable(); });
    // The source does not know of the scan yet and sends its own start. This must have happened
    // before the scanner's report gets through, or the two would not cross.
    ASSERT_TRUE(firmware.waitForCommand("start"));
    scanner.usb().holdCompletions(false);
    require(enabled.get());
    host.awaitNotification(MSG_XFERREADY);
    // The crossed start must neither fail the job nor cost a page of the operator's scan.
    EXPECT_EQ(takeBatch(), "1F 1B 2F 2B");
}

TEST_F(Job, StartsAPreparedScannerWhoseCoverWasOpenMeanwhile) {
    open();
    require(host.setArray(CAP_DEVICEEVENT, {KESDE_START}));
    firmware.raiseFault({CTYPE_SCANERROR_INTERLOCK});
    // With the cover open the start fails, but it must work again once the fault is cleared.
    EXPECT_EQ(host.enable(), failure(TWCC_OPERATIONERROR));
    firmware.clearError();
    expectCleanJob();

    // The cover is opened and closed between two jobs. The source must not rely on what it
    // prepared before that.
    firmware.raiseFault({CTYPE_SCANERROR_INTERLOCK});
    firmware.clearError();
    require(control(KESDAT_FEEDER, KESMSG_FEEDER_LEFT)); // its answer comes behind the notices
    expectCleanJob();
}

TEST(ScanStopper, GivesUpOnASilentScannerAndRecoversWhenItAnswers) {
    // Stands in for the scanner: the command blocks until an answer is added. It is declared first
    // so that it outlives the stoppers, whose command refers to it.
    Recorder<uint32_t> answers;
    const auto command = [&] { return answers.take(); };

    ScanStopper impatient(command, std::chrono::milliseconds(1));
    EXPECT_EQ(impatient.stop(), ERR_TIMEOUT);
    // The first command is still unanswered. Stopping again must time out as well instead of
    // hanging behind it.
    EXPECT_EQ(impatient.stop(), ERR_TIMEOUT);
    EXPECT_TRUE(impatient.isWaiting());
    answers.add(ERR_NOERROR);
    // One answer ends the waiting although stop() was called twice. It must also be over before
    // the next stopper starts, because both take their answers from the same place.
    ASSERT_TRUE(eventually([&] { return !impatient.isWaiting(); }));

    ScanStopper patient(command, PATIENCE);
    answers.add(ERR_SCANNER_NOTSCANNING);
    // With enough patience, the scanner's own code is handed on unchanged.
    EXPECT_EQ(patient.stop(), ERR_SCANNER_NOTSCANNING);
}

} // namespace
} // namespace kestra::test
