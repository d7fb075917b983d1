// Loading, opening, closing and unloading, at the awkward moments at which managers and applications do them.
#include "tests/TW_DS/source_fixture.h"

#include <gmock/gmock.h>

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Lifecycle : public SourceFixture {
protected:
    // Gives the condition code, not the return code, of an opening by a second application with Id
    // 99. After TWCC_SUCCESS the source stays open for that application, so a call that is
    // expected to succeed comes last in its test.
    TW_UINT16 openAsAnother() {
        TW_IDENTITY other = twainApplication();
        other.Id = 99;
        TW_IDENTITY source{.Id = TwainHost::SOURCE_ID};
        host.sendFrom(&other, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source);
        TW_STATUS status{};
        host.sendFrom(&other, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        return status.ConditionCode;
    }

    // The manager has let go of a source that had to stay. It goes after its next proper close.
    void expectToStayUntilNextClose() {
        EXPECT_THAT(host.takeFaults(), ElementsAre("The source stayed in the process."));
        // The test's callback refers to its local variables and may wait for a signal that is
        // given only once, so it must not run again in the job below.
        host.onNotification(nullptr);
        open();
        expectCleanJob();
        require(host.close());
        host.unload();
        EXPECT_THAT(host.takeFaults(), ElementsAre());
    }
};

TEST_F(Lifecycle, IntroducesItselfWhateverTheOrigin) {
    // Neither origin can be read: one is null, and address 8 lies in the lowest pages, which
    // Windows keeps unmapped. A source that looked into the identity before it is open would crash
    // here.
    for (auto* origin : {static_cast<TW_IDENTITY*>(nullptr), reinterpret_cast<TW_IDENTITY*>(8)}) {
        host.load();
        TW_STATUS status{};
        ASSERT_EQ(host.sendFrom(origin, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
        EXPECT_EQ(status.ConditionCode, TWCC_OPERATIONERROR);

        // The 5 must come back as 0, which shows that the source fills in the whole identity and
        // does not keep what the caller put there.
        TW_IDENTITY source{.Id = 5};
        ASSERT_EQ(host.sendFrom(origin, DG_CONTROL, DAT_IDENTITY, MSG_GET, &source), TWRC_SUCCESS);
        EXPECT_EQ(std::tuple(+source.Id, source.ProtocolMajor, source.ProtocolMinor, +source.SupportedGroups),
                  std::tuple(0U, 2, 4, 0x40000003U));
        EXPECT_STREQ(source.ProductName, "Kestra Travon USB3");
        host.unload();
    }
    EXPECT_THAT(firmware.commands(), ElementsAre());
}

TEST_F(Lifecycle, ServesOneApplicationAtATime) {
    open();
    EXPECT_THAT(
        firmware.commands("connect"),
        ElementsAre(R"x(connect "Twain 2,1,0,1 Mar  3 2023 32r / Test Host Test Works (Test build, 1.5)" 158 69)x"));
    EXPECT_EQ(openAsAnother(), TWCC_MAXCONNECTIONS);
    // The same application gets a sequence error for its second opening, where a different one is
    // told that all connections are taken. Neither refusal may disturb the open session, which the
    // successful close confirms.
    EXPECT_EQ(host.open(), failure(TWCC_SEQERROR));
    EXPECT_EQ(host.close(), success());
    EXPECT_FALSE(scanner.usb().status().open);
    EXPECT_EQ(openAsAnother(), TWCC_SUCCESS);
}

TEST_F(Lifecycle, LeavesNothingBehindAfterAFailedOpen) {
    struct Case {
        const char* command;
        const char* answer;
        TW_UINT16 condition;
    };
    // Each row spoils one command of the opening. The third answer is an acknowledgement, yet its
    // content makes the opening fail just like a refusal.
    const Case cases[] = {
        {"connect", "connect_nack 503", TWCC_NODS},
        {"configselection", "configselection_nack 500", TWCC_NODS},
        {"getversionconfig", "getversionconfig_ack 17", TWCC_OPERATIONERROR},
        {"getserviceparam", "getserviceparam_nack 500", TWCC_OPERATIONERROR},
        {"getconfig", "getconfig_nack 501", TWCC_OPERATIONERROR},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.command);
        // The answer must not outlast its row: if connect were still refused, the later rows would
        // end in TWCC_NODS instead of TWCC_OPERATIONERROR.
        firmware.answer(row.command, row.answer);
        EXPECT_EQ(host.open(), failure(row.condition));
        EXPECT_FALSE(scanner.usb().status().open);
    }
    scanner.usb().unplug();
    EXPECT_EQ(host.open(), failure(TWCC_NODS));
    scanner.usb().plugIn();
    // Opening as another application also proves that no failed attempt still holds the place of
    // the first one, which would give TWCC_MAXCONNECTIONS.
    EXPECT_EQ(openAsAnother(), TWCC_SUCCESS);
}

TEST_F(Lifecycle, ReopensWithoutTouchingTheCountersOfAStoredProfile) {
    open();
    set(KESCAP_SCANNER_PROFILE, "Invoices");
    require(host.close());
    // Forgets the first session's commands, so that only those of the second opening are searched
    // for setcounter.
    firmware.clearCommands();
    open();
    EXPECT_THAT(firmware.commands("setcounter"), ElementsAre());
    EXPECT_EQ(host.current(KESCAP_SCANNER_PROFILE_INTERNAL), Item(false));
}

TEST_F(Lifecycle, IsUnloadedCleanlyInEveryStage) {
    // Each function takes a source that has just been opened to its stage. The loop then unloads
    // without disabling or closing, so the source has to end by itself whatever is running.
    const std::pair<const char*, std::function<void()>> stages[] = {
        {"open", [] {}},
        {"prepared", [&] { require(host.setArray(CAP_DEVICEEVENT, {KESDE_START})); }},
        {"showing the settings",
         [&] {
             TW_USERINTERFACE request{};
             require(control(DAT_USERINTERFACE, MSG_ENABLEDSUIONLY, &request));
         }},
        {"waiting for paper",
         [&] {
             firmware.stepSheets(0);
             firmware.loadPaper(1);
             require(host.enable());
         }},
        {"with images queued", [&] { startScan(50); }},
        {"within a transfer",
         [&] {
             startScan(50);
             takePage();
         }},
        {"about to ask for the close",
         [&] {
             startScan(1);
             takeBatch();
         }},
    };
    for (const auto& [name, reach] : stages) {
        SCOPED_TRACE(name);
        open();
        reach();
        host.unload();
        EXPECT_THAT(host.takeFaults(), ElementsAre());
        EXPECT_FALSE(platform::Module::loaded("KesApi.dll"));
        EXPECT_FALSE(scanner.usb().status().open);
        // Paper and feeding belong to the simulated scanner and survive the unloading. Left as
        // they are, they would spoil the next stage.
        firmware.removePaper();
        firmware.runFreely();
    }
    open();
    expectCleanJob();
}

TEST_F(Lifecycle, ServesAWholeJobAndTheCloseFromInsideANotification) {
    open();
    Recorder<bool> enabled;
    std::string batch;
    host.onNotification([&](TW_UINT16) {
        batch = takeBatch();
        require(host.disable());
        require(host.close());
        // The callback runs on another thread and may be done with the batch before enable has
        // returned. Unloading waits for that, as the test's thread would otherwise still be inside
        // the source.
        enabled.take();
        host.unload();
    });
    firmware.loadPaper(6);
    require(host.enable());
    enabled.add(true);
    host.awaitNotification(MSG_XFERREADY);
    // Six sheets give twelve images, each front before its back.
    EXPECT_EQ(batch, "1F 1B 2F 2B 3F 3B 4F 4B 5F 5B 6F 6B");
    expectToStayUntilNextClose();
}

TEST_F(Lifecycle, AnnouncesDeviceEventsAfterANotificationThatTookTheWholeBatch) {
    for (const bool closeInside : {false, true}) {
        open();
        require(host.setArray(CAP_DEVICEEVENT, {TWDE_PAPERDOUBLEFEED}));
        // Device events arrive through the same callback and must not start another batch.
        host.onNotification([&](TW_UINT16 message) {
            if (message != MSG_XFERREADY)
                return;
            takeBatch();
            require(host.disable());
            if (closeInside)
                require(host.close());
        });
        firmware.loadPaper(1);
        firmware.loadPaper(1, {.doubleFeed = true});
        startScan(0);
        if (!closeInside) {
            EXPECT_THAT(host.notifications.waitForCount(2), ElementsAre(MSG_DEVICEEVENT, MSG_DEVICEEVENT));
            require(host.close());
        }
        // The events are held back while the callback runs. A close inside it comes before they
        // are announced, so none are left to fetch; without it both are.
        EXPECT_EQ(takeDeviceEvents().size(), closeInside ? 0U : 2U) << "only announced events outlive the close";
    }
    // The callback refers to closeInside, which ended with the loop.
    host.onNotification(nullptr);
    open();
    require(host.close());
}

// As when a callback hands the message to the application's window and waits for the answer.
TEST_F(Lifecycle, ClosesWhileANotificationWaitsForTheClosingThread) {
    open();
    Recorder<bool> notified;
    Recorder<bool> closed;
    host.onNotification([&](TW_UINT16) {
        notified.add(true);
        closed.take();
    });
    firmware.loadPaper(3);
    require(host.enable());
    // From here on the notifying thread is held in the callback, so disabling, closing and
    // unloading all happen during the notification. If one of them waited for it to end, the test
    // would hang, because closed is signalled only afterwards.
    notified.take();
    EXPECT_EQ(takePage(), "1F");
    EXPECT_EQ(host.disable(), success());
    EXPECT_EQ(host.close(), success());
    host.unload();
    // The callback now returns into the source's code, which is why the source must still be in
    // memory after the unload.
    closed.add(true);
    host.awaitNotification(MSG_XFERREADY);
    expectToStayUntilNextClose();
}

class Installation : public SourceFixture {
protected:
    Installation() : SourceFixture([](const Sandbox& machine) { return machine.install({"KestraU3.ds"}); }) {}

    // It comes before the API that lies beside this program.
    void installAsApi(std::string_view library) {
        std::filesystem::copy_file(binaryFolder() / library, sandbox.scratch() / "installation" / "KesApi.dll");
        configure("[Logging]\nlevel=error\n");
    }
};

TEST_F(Installation, FindsTheApiElsewhereWhenThereIsNoneBesideIt) {
    open();
    expectCleanJob();
}

TEST_F(Installation, LoadsButDoesNotOpenWithAnIncompleteApi) {
    // This library can be loaded but lacks functions of the API, so the failure comes from binding
    // them and not from a missing file.
    installAsApi("StandInUI.dll");
    EXPECT_EQ(host.open(), failure(TWCC_NODS));
    EXPECT_THAT(logText(), HasSubstr("error: function <GetScannerSetup> missing!"));
    // The source remains loaded after the failed opening and must answer a triplet that needs the
    // API with an error.
    EXPECT_EQ(control(KESDAT_FEEDER, KESMSG_FEEDER_LEFT), failure(TWCC_OPERATIONERROR));
}

} // namespace
} // namespace kestra::test
