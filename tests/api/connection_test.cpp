/*
 * Tests how a connection is made, refused, replaced and ended. Connecting loads KesUsb.dll, offers
 * the scanner a range of schemas with "connect" and sets its clock with "settime"; disconnecting
 * undoes this and reports the scanner as offline. Besides the return code, the tests check what
 * could be left over: the open device, loaded libraries, held images, callbacks and waiting calls.
 * Where the scanner is gone, they read api->messages directly, since takeMessages() needs a
 * scanner to return its mark.
 */
#include "platform/clock.h"
#include "tests/api/api_test.h"
#include "tests/support/settings_library.h"

#include <future>

namespace kestra::test {
namespace {

using Connection = ApiTest;
using platform::Module;

const Message OFFLINE{CTYPE_STATUS, KES_STATE_OFFLINE, "Scanner Offline"};

TEST_F(Connection, IntroducesTheClientSetsTheClockAndTakesLeave) {
    load();
    const auto seconds = [] {
        return std::chrono::floor<std::chrono::seconds>(platform::LocalTime::now().timePoint())
            .time_since_epoch()
            .count();
    };
    const auto before = seconds();
    // ScannerConnect() is called directly because the fixture's connect() would discard the
    // commands and messages examined here. Quotes and the backslash in the name have to be escaped
    // on the way, while "%s" must pass unformatted.
    ASSERT_EQ(api->ScannerConnect(R"(a "b" %s\)", 158, 69), ERR_NOERROR);

    const auto commands = takeCommands();
    ASSERT_THAT(commands, ElementsAre(R"(connect "a \"b\" %s\\" 158 69)", testing::StartsWith("settime ")));
    // "settime " is 8 characters long. The number behind it counts seconds of local time and has
    // to lie between the readings before and after the call.
    EXPECT_THAT(std::stoll(commands[1].substr(8)), testing::AllOf(testing::Ge(before), testing::Le(seconds())));
    EXPECT_EQ(api->logged("[KesAPI] Command Out: \"" + commands[0] + "\"\n"), 1U);
    EXPECT_EQ(api->logged("[KesUSB] USB successful connected\n"), 1U);
    EXPECT_THAT(takeMessages(), testing::Contains(Message{CTYPE_STATUS, KES_STATE_NOT_READY, "Not Ready for Scan"}));
    EXPECT_EQ(api->ask(api->GetApiVersion).text, "KesApi.dll 2.2.1.3 - KesUsb.dll 2.0.1.0");

    EXPECT_EQ(api->ScannerDisconnect(), ERR_NOERROR);
    EXPECT_THAT(takeCommands(), ElementsAre("disconnect", "disconnected"));
    EXPECT_THAT(api->messages.all(), ElementsAre(OFFLINE));
    EXPECT_EQ(api->ask(api->GetApiVersion).text, "KesApi.dll 2.2.1.3");
    EXPECT_FALSE(Module::loaded("KesUsb.dll"));
}

TEST_F(Connection, IsNeededBeforeAnyArgumentIsLookedAt) {
    load();
    // An address that no API function would hand out. Failing calls have to leave the output
    // pointer as it was, which the comparisons below check.
    char* const untouched = reinterpret_cast<char*>(&api);
    char* text = untouched;
    // Several arguments are invalid on purpose, such as position 3 or a null setup. Without a
    // connection that must not matter: the missing connection is reported first.
    for (const uint32_t result :
         {api->ScannerDisconnect(), api->ScanStart(), api->ScanBreak(), api->SwitchFeeder(3), api->SetCounter(4, 0),
          api->GetScannerVersion(&text), api->GetScannerSetup(&text), api->GetScannerSetupRemoteName(&text),
          api->setProfile("?"), api->SelectScannerSetup(nullptr), api->OpenUIAsync(true, nullptr, nullptr, nullptr),
          api->SendCommandSync("start", false)})
        EXPECT_EQ(result, ERR_NOT_CONNECTED);
    // These three do not report the missing connection: opening the window is not allowed, and the
    // other two succeed.
    EXPECT_EQ(api->ScannerOpenUI(&text), ERR_NOT_ALLOWED);
    EXPECT_EQ(text, untouched);
    EXPECT_EQ(api->SendCommand("start"), ERR_NOERROR);
    EXPECT_EQ(api->GetAllLogs("logs"), ERR_NOERROR);

    // With schema 0 the connection stands, but functions that depend on the settings are refused,
    // again before the "?" is looked at and without a command to the scanner.
    connect(0);
    for (const uint32_t result : {api->GetScannerSetup(&text), api->GetScannerSetupDefault(&text), api->setProfile("?"),
                                  api->OpenUIAsync(false, nullptr, nullptr, nullptr)})
        EXPECT_EQ(result, ERR_NOT_ALLOWED);
    EXPECT_EQ(text, untouched);
    EXPECT_THAT(takeCommands(), IsEmpty());
}

TEST_F(Connection, TakesItsConfigurationAtAnyTime) {
    connect();
    EXPECT_EQ(api->Config_KesApi(nullptr), ERR_ARGUMENT);
    // The size in effect is written back into the structure: 0 selects 8, and anything above 512
    // is lowered, so 513 becomes 512.
    for (const auto& [asked, effective] : {std::pair{0U, 8U}, {1U, 1U}, {512U, 512U}, {513U, 512U}}) {
        ApiConfig_t config{.apiqueue = asked};
        EXPECT_EQ(api->Config_KesApi(&config), ERR_NOERROR);
        EXPECT_EQ(config.apiqueue, effective);
    }

    // The configurations above left all fields but the queue size at zero, which has to silence
    // the log. configure(2) then turns it on again without a new connection.
    api->log.clear();
    api->SetReady(true);
    EXPECT_THAT(api->log.all(), IsEmpty());
    api->configure(2);
    api->SetReady(false);
    EXPECT_EQ(api->logged("[KesAPI] Command In2: \"notready_ack\"\n"), 1U);
    EXPECT_EQ(api->logged("[KesUSB] DataOutUsb"), 1U);
    EXPECT_EQ(api->logged("Images Available"), 0U);
}

TEST_F(Connection, ReleasesEverythingWhenItFails) {
    load();
    // The first two ranges contain no schema that the library supports, so it refuses before
    // sending anything. The others get as far as the scanner's answer: 68 is one below the lowest
    // schema offered, and trailing text or a missing number makes the answer invalid.
    const struct {
        const char* answer;
        int32_t highest, lowest;
        uint32_t result;
    } cases[] = {
        {nullptr, 68, 15, ERR_VERSION_MISMATCH},
        {nullptr, 170, 159, ERR_VERSION_MISMATCH},
        {"connect_ack 68", 158, 69, ERR_VERSION_MISMATCH},
        {"connect_ack 158 x", 158, 69, ERR_ANSWER},
        {"connect_ack", 158, 69, ERR_ANSWER},
        {"connect_nack 503", 158, 69, ERR_SCANNER_CONNECTED},
    };
    for (const auto& [answer, highest, lowest, result] : cases) {
        SCOPED_TRACE(answer ? answer : "the client's schemas");
        if (answer)
            firmware.answer("connect", answer);
        EXPECT_EQ(api->connect(highest, lowest), result);
        // After a failed "connect" nothing else may be sent, not even the clock setting.
        EXPECT_EQ(takeCommands().size(), answer ? 1U : 0U);
        EXPECT_FALSE(scanner.usb().status().open || Module::loaded("KesUsb.dll"));
    }

    scanner.usb().unplug();
    EXPECT_EQ(api->connect(), ERR_NO_DEVICE);
    EXPECT_FALSE(Module::loaded("KesUsb.dll"));
    // A connection that never stood is not reported as ended, so no offline message may have come
    // from any of the attempts.
    EXPECT_THAT(api->messages.all(), IsEmpty());

    // A clock that cannot be set fails the call, but the connection stands.
    scanner.usb().plugIn();
    firmware.refuse("settime", ERR_SCANNER_NOTIDLE);
    EXPECT_EQ(api->connect(), ERR_SCANNER_NOTIDLE);
    expectScanWorks();
}

TEST_F(Connection, NamesTheLibraryThatIsMissingOrIncomplete) {
    const auto folder = sandbox.install({"KesApi.dll"});
    const auto put = [&](const char* built, const char* name) {
        // copy_file() fails if the target exists, so the old library is removed first. That relies
        // on the failed attempt before having unloaded it.
        std::filesystem::remove(folder / name);
        std::filesystem::copy_file(binaryFolder() / built, folder / name);
    };
    load(folder);
    EXPECT_EQ(api->connect(), ERR_KESUSB);
    // A library with the right name but other functions can be loaded, so the failure is a missing
    // function and no longer a missing file.
    put("StandInUI.dll", "KesUsb.dll");
    EXPECT_EQ(api->connect(), ERR_KESUSB_FUNC_MISS);
    put("KesUsb.dll", "KesUsb.dll");
    put("KesUsb.dll", "KesUI.dll");
    EXPECT_EQ(api->connect(), ERR_KESUI_FUNC_MISS);
}

TEST_F(Connection, LeavesNothingOfItselfToTheNext) {
    load();
    api->ProfileUI("left over");
    connect();
    // From here on, state piles up that the next connection must not inherit: a profile flag, a
    // held scan, announced images and one image waiting.
    firmware.setIccProfile(KES_IP_SIDE_BACK, {1});
    firmware.setIccProfile(KES_IP_SIDE_BACK, {});
    ASSERT_EQ(api->ScanBreak(), ERR_NOERROR);
    firmware.sendText("available 3");
    firmware.sendText("feeder_side 7");
    firmware.sendImage({}, {});
    takeMessages();
    // The 3 images announced and the one that was sent make 4.
    ASSERT_EQ(api->ImagesAvailable(), 4U);
    ASSERT_TRUE(api->IsIccBack() && !api->IsIccFront());

    firmware.refuse("disconnect", ERR_SCANNER_NOTIDLE);
    // The scanner's refusal is returned, yet the connection ends all the same. Image count and
    // profile flag are cleared, but the last feeder side stays readable.
    EXPECT_EQ(api->ScannerDisconnect(), ERR_SCANNER_NOTIDLE);
    EXPECT_THAT(api->messages.all(), ElementsAre(OFFLINE));
    EXPECT_EQ(api->ImagesAvailable() + api->IsIccBack(), 0U);
    EXPECT_EQ(api->GetFeederSide(), 7U);

    connect();
    ASSERT_EQ(api->OpenUIAsync(false, nullptr, nullptr, nullptr), ERR_NOERROR);
    connect();
    expectScanWorks();
    // Had the hold survived, the scan above would have delivered no images. connect() cleared the
    // earlier commands, so the one "brake" counted here belongs to this call.
    EXPECT_EQ(api->ScanBreak(), ERR_NOERROR);
    EXPECT_EQ(firmware.commands("brake").size(), 1U);
}

TEST_F(Connection, TakesTheSettingsLibrarysCallbacksAwayOnlyWithThatLibrary) {
    const auto folder = sandbox.install({"KesApi.dll", "KesUsb.dll"});
    std::optional<SettingsLibrary> ui(std::in_place, folder);
    load(folder);
    connect();
    static Recorder<platform::SharedBuffer> toUi;
    api->SetCB_UIControlCB([](ScannerControl_t* message) { toUi.add(platform::SharedBuffer::adopt(message)); });
    api->SwapCB();

    // The test still holds the settings library, so its callback stays active through the
    // reconnection: the offline message and the new state go there, and the application gets
    // nothing.
    ASSERT_EQ(api->connect(), ERR_NOERROR);
    EXPECT_EQ(toUi.take().as<ScannerControl_t>()->value, KES_STATE_OFFLINE);
    toUi.take();
    EXPECT_THAT(api->messages.all(), IsEmpty());

    ui.reset(); // the API alone keeps it loaded now
    ASSERT_EQ(api->connect(), ERR_NOERROR);
    EXPECT_THAT(takeMessages(), testing::Contains(Message{CTYPE_STATUS, KES_STATE_NOT_READY, "Not Ready for Scan"}));
    // This swap leads to the settings window once more, which shows that reconnecting had made the
    // application's callbacks active again. Otherwise it would have logged the way back.
    api->SwapCB();
    EXPECT_EQ(api->logged("SwapCB: to UI.\n"), 2U);

    api->unload();
    EXPECT_FALSE(Module::loaded("KesUI.dll"));
    toUi.clear();
}

TEST_F(Connection, EndsACommandThatWaitsWithoutALimit) {
    connect();
    firmware.ignore("pause");
    auto stopped = std::async(std::launch::async, api->ScanStop);
    // The command has to be out before the reconnection, or ScanStop() might not be waiting yet.
    // Its caller then learns that the old connection is gone, although a new one stands.
    ASSERT_TRUE(firmware.waitForCommand("pause"));
    connect();
    EXPECT_EQ(stopped.get(), ERR_NOT_CONNECTED);
    expectScanWorks();
}

TEST_F(Connection, CannotBeChangedFromACallback) {
    load();
    Recorder<uint32_t> results;
    const auto tryBoth = [&] {
        results.add(api->ScannerDisconnect());
        results.add(api->connect());
    };
    api->onImage = [&](const auto&) { tryBoth(); };
    api->onMessage = [&](const Message& message) {
        if (message.text == "now" || message.text == "Not Ready for Scan")
            tryBoth();
        if (message.text == "now")
            results.add(api->ScanStop()); // on the thread that would have to read the answer
    };
    connect();
    firmware.sendText("now");
    expectScanWorks();

    // The state message during connecting gives 2 results, "now" gives 3, and the two images of
    // the sheet give 2 each, which makes 9. Each call has to fail at once, since waiting inside a
    // callback could block for good.
    EXPECT_THAT(results.all(), testing::AllOf(testing::SizeIs(9), testing::Each(ERR_SEQUENCE_ERROR)));
    EXPECT_EQ(api->ScannerDisconnect(), ERR_NOERROR);
}

TEST_F(Connection, EndsSilentlyWhenTheLibraryIsUnloaded) {
    // Unloading is tried with images held back and with images being delivered.
    for (const bool held : {true, false}) {
        connect();
        // At one millisecond per sheet, 100,000 sheets take 100 seconds, so the scan is still
        // running when the library is unloaded.
        firmware.setSheetTime(std::chrono::milliseconds(1));
        startScan(100000);
        api->images.take();
        if (held) {
            ASSERT_EQ(api->ScanBreak(), ERR_NOERROR);
        }
        api->unload();

        // The device is closed and both libraries are gone, but neither the application nor the
        // scanner is told.
        EXPECT_FALSE(scanner.usb().status().open || Module::loaded("KesUsb.dll") || Module::loaded("KesApi.dll"));
        EXPECT_THAT(api->messages.all(), testing::Not(testing::Contains(OFFLINE)));
        EXPECT_EQ(api->logged("Close"), 0U);
        EXPECT_THAT(firmware.commands("disconnect"), IsEmpty());
        // connect() loads the library only if `api` is empty, so the second round needs this
        // reset.
        api.reset();
    }
}

} // namespace
} // namespace kestra::test
