// What the host sets, and the profile that the scanner gets.
#include "tests/isis/bridge/driver_fixture.h"

#include "client/api_functions.h"
#include "tests/support/settings_library.h"

namespace kestra::isis {
namespace {

using namespace testing;

// A test acts as the host through host, and looks at the other end of the connection through
// firmware, which holds what the simulated scanner has received.
class Profile : public DriverTest {
protected:
    // Returns when the driver is done with the scan.
    void scanSheet() {
        loadPaper(1);
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // expectations still run after a scan that went wrong.
        ASSERT_THAT(host.scanBatch().pages, Not(IsEmpty()));
        ASSERT_EQ(host.call(PIX_DRV_SCANAHEADCLEAR), 0);
    }

    // The rest is copied from the scanner's current profile, so a test recognises a stored setup
    // by its name or by its front contrast.
    ProfileData storedProfile(const std::string& name, int contrast) const {
        ProfileData profile = firmware.profile();
        profile.name = name;
        profile.sides[FRONT_SIDE].bitonal.contrast = contrast;
        return profile;
    }

    int scannersContrast() const { return firmware.profile().sides[FRONT_SIDE].bitonal.contrast; }
};

TEST_F(Profile, TagsReachTheScannerBeforeTheScan) {
    open();
    const ProfileData atStart = firmware.profile();
    EXPECT_TRUE(isConsistent(atStart));
    EXPECT_EQ(atStart.interfacing.ifImageOrder, "BGCbgc");

    ASSERT_EQ(host.set(TAG_PAGESIZE, "ISO A5 - 148.0 x 210.0 mm"), 0);
    // The rational 600/2 has to arrive as 300 dpi.
    ASSERT_EQ(host.setRational(TAG_XRESOLUTION, 600, 2), 0);
    ASSERT_EQ(host.set(TAG_ENDORSER_STRING, "Paid \"%CNT1%\""), 0);
    // The order counts, because TAG_WINDOW decides what the tags behind it apply to. Before it,
    // automatic deskew is switched off for the page; after window -1, the same tag switches it on
    // for the back. The contrast of 44 and the brightness, cut from 999 to 255, also reach just
    // the back.
    host.setAll({{TAG_SCANTYPE, SCANTYPE_DUPLEX},
                 {TAG_WINDOW_COUNT_FRONT, 2},
                 {TAG_COMPRESSION, COMPRESSED_G4},
                 {TAG_DETECTJOBSEP, JOBSEP_DELETE},
                 {TAG_ERRORS_AT_FRONT_PANEL_ONLY, 1},
                 {TAG_AUTODESKEW, 0},
                 {TAG_WINDOW, -1},
                 {TAG_AUTODESKEW, 1},
                 {TAG_SAMPLESPERPIXEL, 3},
                 {TAG_DETECTBLANKIMAGE, 1},
                 {TAG_BRIGHTNESS, 999},
                 {TAG_CONTRAST, 44}});
    scanSheet();

    ProfileData expected = atStart;
    expected.paper.formatSelection = EnumPaperFormat::A5;
    expected.resolution.resMode = EnumResolution::DPI_300;
    expected.annotations.sides[FRONT_SIDE].text = "Paid \"%CNT1%\"";
    expected.annotations.sides[FRONT_SIDE].isOnDefault = true;
    // Three samples per pixel in window -1 ask for colour in the back's first window, so c and b
    // change places and bgc becomes cgb.
    expected.interfacing.ifImageOrder = "BGCcgb";
    expected.interfacing.ifError = expected.scanner.deletePatchcodes = true;
    expected.paper.enableDeskew = false;
    expected.paper.deskewBack = true;
    auto& [front, back] = expected.sides;
    front.enabledGray = back.enabledColor = back.enabledBlankPageDetection = true;
    front.bitonal.compression = back.bitonal.compression = EnumCompression::GROUP_4;
    back.bitonal.brightness = 255;
    back.bitonal.contrast = 44;
    ensureOwnSchemaVersion();
    // The comparison covers the whole text, so a field that changed without being asked for fails
    // the test too.
    EXPECT_EQ(firmware.lastProfileText(), writeProfile(expected));

    // No scan follows, so the reset itself has to send the profile to the scanner.
    ASSERT_EQ(host.call(PIX_TAG_SET_DEFAULT, TAG_ALLTAGS), 0);
    EXPECT_EQ(firmware.lastProfileText(), writeProfile(atStart));
    EXPECT_EQ(host.get(TAG_SCANTYPE), SCANTYPE_AUTOMATIC);
    EXPECT_EQ(host.get(TAG_XRESOLUTION), 200);
}

TEST_F(Profile, ACounterGoesOnFromBatchToBatch) {
    ProfileData counting = firmware.profile();
    // The counter moves on by itself with every page. The host gives just its start and its step.
    counting.counter[0].incrBy = EnumEvent::EVERY_PAGE;
    firmware.setDefaultProfile(counting);
    open();
    host.setAll({{TAG_ENDORSER_INCSTART, 100}, {TAG_ENDORSER_INCSTEP, 5}});

    // Each start comes as soon as the driver allows, and with a profile that differs.
    loadPaper(4);
    for (const int32_t number : {100, 105, 110, 115}) {
        // The number doubles as the contrast, which makes the profile differ in each round.
        // Sending it must not set the counter back to 100.
        host.setAll({{TAG_CONTRAST, number}});
        ASSERT_TRUE(test::eventually([&] { return host.readPage().outcome == 0; }));
        EXPECT_EQ(host.get(TAG_LASTPAGE_IA1), number);
    }
    ASSERT_EQ(host.call(PIX_DRV_SCANAHEADCLEAR), 0);
    // After the scan the start tag shows where the scanner's counter stands, so a later batch can
    // go on from there.
    EXPECT_EQ(host.get(TAG_ENDORSER_INCSTART), firmware.profile().counter[0].value);
}

TEST_F(Profile, AStoredSetupLocksTheTagsUntilTheDriversOwnIsChosenAgain) {
    // The name holds quotes, brackets and a comma, which also separate the parts of a profile's
    // text.
    const std::string name = "Invoices (A4), \"grey\"";
    firmware.setStoredProfiles({storedProfile(name, 11)});
    open();
    ASSERT_THAT(host.textChoices(TAG_PROFILES), ElementsAre("remote", name));

    // A refusal holds for one command: the same choice succeeds a few lines further down. Until
    // then the tag has to go on showing the setup that is really in use.
    firmware.refuse("selectconfig", ERR_SCANNER_NOCONFIG);
    EXPECT_EQ(host.set(TAG_PROFILES, name), -ISIS_BAD_SETUP);
    EXPECT_EQ(host.getText(TAG_PROFILES), "remote");

    ASSERT_EQ(host.set(TAG_PROFILES, name), 0);
    // A locked tag accepts the call and ignores the value. Its highest choice is the setup's 11 as
    // well, so a host can see that there is nothing to choose.
    EXPECT_EQ(host.set(TAG_CONTRAST, 22), 0);
    EXPECT_EQ(host.get(TAG_CONTRAST), 11);
    EXPECT_EQ(host.choice(TAG_CONTRAST, QUALIFIER_HIGH), 11);

    ASSERT_EQ(host.call(PIX_DRV_SENDPARAMS, 0, toParam("4711")), 0);
    loadPaper(1);
    // The start fails on the refused counter, which must stay pending. The next start sends it
    // again, and so the command shows up twice.
    firmware.refuse("setcounter", ERR_SCANNER_NOTIDLE);
    EXPECT_EQ(host.call(PIX_DRV_SPAGE), -ISIS_WRONG_STATE);
    EXPECT_EQ(host.readPage().outcome, 0);
    EXPECT_THAT(firmware.commands("setcounter"), ElementsAre("setcounter 0 4711", "setcounter 0 4711"));
    EXPECT_EQ(firmware.profile().name, name);
    ASSERT_EQ(host.call(PIX_DRV_SCANAHEADCLEAR), 0);

    // The number is an index into the list of setups, where the driver's own comes first.
    ASSERT_EQ(host.set(TAG_PROFILES, 0), 0);
    EXPECT_EQ(host.getText(TAG_PROFILES), "remote");
    host.setAll({{TAG_CONTRAST, 22}});
    scanSheet();
    EXPECT_EQ(firmware.profile().name, "remote");
    EXPECT_EQ(scannersContrast(), 22);
}

TEST_F(Profile, ASetupThatWasLeftSelectedIsNotTakenForTheDriversOwn) {
    open();
    ASSERT_EQ(host.set(TAG_PROFILES, "Photos"), 0);
    // The scanner still has Photos selected when the driver connects anew. The driver has to go
    // back to its own profile rather than adopt what it finds.
    open();
    EXPECT_EQ(host.getText(TAG_PROFILES), "remote");
    ASSERT_EQ(host.set(TAG_PROFILES, "Photos"), 0);
    EXPECT_EQ(firmware.profile().resolution.resMode, EnumResolution::DPI_400);

    // A scanner may have another name for the host's profile.
    firmware.answer("configselection", R"(configselection_ack (("Photos","PC")))");
    firmware.answer("getnameremote", R"(getnameremote_ack "PC")");
    open();
    EXPECT_EQ(host.getText(TAG_PROFILES), "PC");
    EXPECT_EQ(firmware.profile().name, "PC");
}

TEST_F(Profile, OnlyTheFirstTwentySetupsAreOffered) {
    // With the driver's own profile there are 26 names. Twenty are offered, so 19 is the last
    // stored setup among them.
    std::vector<ProfileData> setups;
    for (int number = 1; number <= 25; ++number)
        setups.push_back(storedProfile(std::to_string(number), number));
    firmware.setStoredProfiles(setups);
    open();
    EXPECT_THAT(host.textChoices(TAG_PROFILES), AllOf(SizeIs(20), Contains("remote"), Contains("19")));
}

TEST_F(Profile, ASwitchMovesAtOnceAndTellsWhenItCannot) {
    open();
    // Output 2 is the upper one and 1 the lower. The second tag is a command rather than a state:
    // it turns the switch over and reads as 0 afterwards.
    host.setAll({{TAG_SWITCHOUTPUT, 2}, {TAG_SWITCHFRONTREAR, SWITCH_OVER}});
    EXPECT_TRUE(firmware.status().upperOutput);
    EXPECT_TRUE(firmware.status().rearOutput);
    EXPECT_EQ(host.get(TAG_SWITCHFRONTREAR), 0) << "or a restored state would move it again";

    firmware.refuse("switch_outhopper_down", ERR_SCANNER_NOTIDLE);
    EXPECT_EQ(host.set(TAG_SWITCHOUTPUT, 1), -ISIS_WRONG_STATE);
    // The tag keeps the position that the switch is really in, not the one that was asked for.
    EXPECT_EQ(host.get(TAG_SWITCHOUTPUT), 2);
}

TEST_F(Profile, SavedStatesComeBackInReverseOrder) {
    constexpr int32_t DEPTH = 16;
    open();
    // The first state names a stored setup and the other fifteen use the driver's own, since the
    // tags below could not be changed while a setup locks them.
    ASSERT_EQ(host.set(TAG_PROFILES, "Photos"), 0);
    ASSERT_EQ(host.call(PIX_TAG_SAVE_VALUE), 0);
    ASSERT_EQ(host.set(TAG_PROFILES, "remote"), 0);
    for (int32_t depth = 2; depth <= DEPTH; ++depth) {
        // An even depth selects input 1, the right feeder, and an odd one input 2, so each restore
        // has to move the switch again.
        host.setAll({{TAG_CONTRAST, depth}, {TAG_MANUALTIMEOUT, depth}, {TAG_SWITCHINPUT, depth % 2 + 1}});
        ASSERT_EQ(host.call(PIX_TAG_SAVE_VALUE), 0);
    }
    EXPECT_EQ(host.call(PIX_TAG_SAVE_VALUE), -ISIS_NO_MEMORY);
    ASSERT_EQ(host.call(PIX_DRV_SET_DIALOG), ISIS_CANCELED) << "which must leave the host's states alone";

    for (const int32_t depth : {DEPTH, DEPTH - 1}) {
        ASSERT_EQ(host.call(PIX_TAG_RESTORE_VALUE), 0);
        EXPECT_EQ(host.get(TAG_CONTRAST), depth);
        EXPECT_EQ(host.get(TAG_MANUALTIMEOUT), depth);
        EXPECT_EQ(firmware.status().rightFeeder, depth % 2 == 0);
    }
    // Two states have been restored, so flushing drops the 13 from 14 down to 2. The one left is
    // the first, with Photos.
    for (int32_t depth = DEPTH - 2; depth > 1; --depth)
        ASSERT_EQ(host.call(PIX_TAG_FLUSH_VALUE), 0);
    ASSERT_EQ(host.call(PIX_TAG_RESTORE_VALUE), 0);
    EXPECT_EQ(host.getText(TAG_PROFILES), "Photos");
    EXPECT_EQ(firmware.profile().name, "Photos");
}

TEST_F(Profile, StatesCanBeSavedBeforeTheDriverHasStarted) {
    // There is no open() here, so tags and saved states have to work without a connection.
    host.setAll({{TAG_CONTRAST, 1}});
    ASSERT_EQ(host.call(PIX_TAG_SAVE_VALUE), 0);
    host.setAll({{TAG_CONTRAST, 2}});
    ASSERT_EQ(host.call(PIX_TAG_RESTORE_VALUE), 0);
    EXPECT_EQ(host.get(TAG_CONTRAST), 1);
}

TEST_F(Profile, AHostCanConfigureTheDefaultPageSize) {
    open();
    ASSERT_EQ(host.set(TAG_CONFIG_2, "ISO B5 - 176.0 x 250.0 mm"), 0);
    EXPECT_EQ(host.getDefault(TAG_PAGESIZE), 7);
    // The new default shows at once in the tag, but the scanner's profile is checked after the
    // driver has started again.
    open();
    EXPECT_EQ(firmware.profile().paper.formatSelection, EnumPaperFormat::ISO_B5);
}

TEST_F(Profile, TheScannerNamesItself) {
    // The name ends at the first dash that stands between blanks. Leading blanks go, and a run of
    // blanks becomes one underscore.
    firmware.answer("getversion", "getversion_ack  Travon  S 300 - 0815 - 1.0");
    firmware.answer("getversionconfig", "getversionconfig_ack (1,\"m\",\"s\",0,0,0,0,4,0,210)");
    open();
    EXPECT_EQ(host.getText(TAG_PRODUCT_NAME), "Travon_S_300");
    EXPECT_EQ(host.getText(TAG_SCANNERID), "Travon_S_300");
    EXPECT_EQ(host.get(TAG_MAXSCANNINGSPEED), 210);

    // A name from the host is treated in the same way and put into capitals as well. It replaces
    // the scanner's identity but is not checked against the product name.
    ASSERT_EQ(host.call(PIX_DRV_PERMS, toParam("My  scanner ")), 0);
    EXPECT_EQ(host.getText(TAG_SCANNERID), "MY_SCANNER");
}

TEST_F(Profile, AnEmulatorGetsNoUnsetValuesAndItsPagesGetCodes) {
    ProfileData unset = firmware.profile();
    unset.paper.cameraThreshold = NOT_SET;
    firmware.setDefaultProfile(unset);
    // This answer is what marks the scanner as an emulator. The unset threshold then has to arrive
    // as 0.
    firmware.answer("getversion", "getversion_ack dummy");
    open();
    EXPECT_EQ(firmware.profile().paper.cameraThreshold, 0);

    host.setAll({{TAG_BARCODE, 1}});
    scanSheet();
    EXPECT_THAT(host.textChoices(TAG_BARDATA_TEXT), ElementsAre("BarCode", "BarCode2D", "Patchcode T"));
}

// Brings up sandbox, scanner, settings library and host by itself, because the library has to be
// in the driver's folder.
class Dialog : public Test {
protected:
    // Opens the settings dialog, in which the user does this.
    int run(const std::function<void()>& user) {
        // The user acts on a second thread while the host's call is under way. The thread is
        // joined on return, after the result has been taken, so the references that it uses stay
        // valid.
        const std::jthread thread([&] {
            EXPECT_EQ(settingsLibrary.calls.take().arguments[0], &host);
            user();
        });
        return host.call(PIX_DRV_SET_MORE, toParam(&host));
    }

    int answer(const std::string& text) {
        // The answer goes through the driver's own API library, already loaded in this process, in
        // the way that the real dialog would give it.
        ApiFunctions api;
        api.bindAll(platform::Module::loaded(API_LIBRARY_NAME));
        return run([&] { api.ProfileUI(text.c_str()); });
    }

    test::Sandbox sandbox;
    test::SimulatedScanner scanner;
    simulator::FirmwareControl& firmware = scanner.firmware();
    // The order of these members counts: the library and the host are built from the folder, and
    // on the way out the host goes first.
    std::filesystem::path folder = sandbox.install({"KesUsb3.pxn", "KesScn.dll", "KesApi.dll", "KesUsb.dll"});
    test::SettingsLibrary settingsLibrary{folder};
    test::IsisHost host{folder / "KesUsb3.pxn"};
};

TEST_F(Dialog, AnEditedProfileReachesTheTagsAndThenTheScanner) {
    firmware.loadPaper(1);
    ASSERT_EQ(host.open(), 0);
    // An answer can be the name of a stored setup, as here, or the text of a whole profile, as
    // further down.
    ASSERT_EQ(answer("Invoices"), 0);
    EXPECT_EQ(host.getText(TAG_PROFILES), "Invoices");
    ASSERT_EQ(host.call(PIX_TAG_RESTORE_VALUE), 0);
    EXPECT_EQ(firmware.profile().name, "Invoices") << "the dialog has dropped the state that it saved";

    // The tags will make the very same text of it, which the scanner has never had.
    ProfileData edited;
    // Starting from the text that the scanner had last keeps the contrast as the one difference.
    readProfile(firmware.lastProfileText(), edited);
    edited.sides[FRONT_SIDE].bitonal.contrast = 99;
    ensureOwnSchemaVersion();
    ASSERT_EQ(answer(writeProfile(edited)), 0);
    EXPECT_EQ(host.getText(TAG_PROFILES), "remote");
    EXPECT_EQ(host.get(TAG_CONTRAST), 99);

    ASSERT_EQ(host.readPage().outcome, 0);
    EXPECT_EQ(firmware.lastProfileText(), writeProfile(edited));
}

TEST_F(Dialog, ChoosingTheDriversOwnSetupLeavesTheTagsOpen) {
    ASSERT_EQ(host.open(), 0);
    ASSERT_EQ(answer("remote"), 0);
    host.setAll({{TAG_CONTRAST, 5}});
    EXPECT_EQ(host.get(TAG_CONTRAST), 5);
}

TEST_F(Dialog, WithoutAUsableAnswerNothingChanges) {
    ASSERT_EQ(host.open(), 0);
    host.setAll({{TAG_CONTRAST, 5}});

    EXPECT_EQ(answer(""), ISIS_CANCELED);
    // The four answers fail in different ways: an empty text cancels, a name of 64 characters is
    // too long, a profile that breaks off is a protocol error, and a scanner that is unplugged
    // closes the dialog.
    EXPECT_LT(answer(std::string(64, 'n')), 0);
    EXPECT_EQ(answer("158,(\"" + std::string(64, 'p') + "\",(1,"), -ISIS_PROTOCOL);
    EXPECT_EQ(run([&] { scanner.usb().unplug(); }), ISIS_CANCELED);

    EXPECT_EQ(host.getText(TAG_PROFILES), "remote");
    EXPECT_EQ(host.get(TAG_CONTRAST), 5);
}

} // namespace
} // namespace kestra::isis
