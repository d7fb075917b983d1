// The three ways in which whole settings come and go: custom data, the settings interface and the last profile.
#include "client/api_functions.h"
#include "profile/profile_data.h"
#include "profile/schema.h"
#include "tests/TW_DS/source_fixture.h"
#include "tests/support/settings_library.h"

#include <gmock/gmock.h>

#include <future>

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Puts whole profiles into the source by each route and recognises them afterwards by one number,
// the mark threshold of the first side. The stored profile "2024 Invoices" carries 90, and the
// tests give other numbers to the profiles they make themselves. Custom data travels through save
// and restore, while edits begin with showSettings and end at the simulated scanner or in a local
// settings library. The last profile is the file at this path, which a test writes before opening
// or reads after an edit.
constexpr const char* LAST_PROFILE = "C:/ProgramData/Kestra/KestraU3/lastprofile.kes";

class Settings : public SourceFixture {
protected:
    using SourceFixture::SourceFixture;

    void SetUp() override {
        ensureOwnSchemaVersion();
        // A copy of the scanner's current profile that differs only in threshold and name. The
        // current profile itself stays unchanged, so 90 can come only from the stored one.
        ProfileData stored = marked(90);
        stored.name = "2024 Invoices";
        firmware.setStoredProfiles({stored});
    }

    // The scanner's profile, with a threshold by which it is recognised.
    ProfileData marked(int mark) const {
        ProfileData profile = firmware.profile();
        profile.sides[0].blankPageDetection.markThres = mark;
        return profile;
    }

    // Asks the source and not the scanner, and so shows which settings the source holds before any
    // scan has sent them.
    Item mark() { return host.current(KESCAP_F_BPD_MARK_THRESHOLD); }
    Item storedProfileInForce() { return host.current(KESCAP_SCANNER_PROFILE_INTERNAL); }
    static std::optional<std::string> lastProfile() { return platform::readTextFile(platform::toPath(LAST_PROFILE)); }

    std::string save() {
        TW_CUSTOMDSDATA data{};
        require(control(DAT_CUSTOMDSDATA, MSG_GET, &data));
        const auto bytes = host.memory().take(data.hData);
        // The length includes the closing NUL, which is cut off below: "2024 Invoices" has 13
        // characters and arrives as 14 bytes.
        EXPECT_EQ(+data.InfoLength, bytes.size());
        EXPECT_EQ(bytes.back(), 0);
        return {bytes.begin(), bytes.end() - 1};
    }

    // Without a NUL, so that reading past the length shows.
    TwainResult restore(const std::string& text) {
        TW_CUSTOMDSDATA data{static_cast<TW_UINT32>(text.size()),
                             host.memory().make(std::vector<uint8_t>(text.begin(), text.end()))};
        const TwainResult result = control(DAT_CUSTOMDSDATA, MSG_SET, &data);
        // The block stays the application's, so it is taken back even when the source has refused
        // its content.
        host.memory().take(data.hData);
        return result;
    }

    TwainResult showSettings() {
        TW_USERINTERFACE request{};
        // Drops older notifications, so that whatever a test takes next belongs to this interface.
        host.notifications.clear();
        return control(DAT_USERINTERFACE, MSG_ENABLEDSUIONLY, &request);
    }

    void editAtScanner(const std::string& result) {
        require(showSettings());
        // The triplet may return before the scanner has begun to edit, and an edit can be finished
        // only once it is under way.
        ASSERT_TRUE(firmware.waitUntil([](const simulator::FirmwareStatus& status) { return status.editing; }));
        firmware.finishEdit(result);
    }
};

TEST_F(Settings, AreSavedAndRestoredAsCustomData) {
    open();
    set(KESCAP_F_BPD_MARK_THRESHOLD, 70);
    const std::string own = save();
    // Own settings are saved in full as text, but a stored profile only by its name, as the check
    // after the next restore shows.
    EXPECT_THAT(own, StartsWith("158,("));

    ASSERT_EQ(restore("2024 Invoices"), success());
    EXPECT_EQ(mark(), Item(90));
    EXPECT_EQ(save(), "2024 Invoices");
    EXPECT_EQ(showSettings(), failure(TWCC_BADPROTOCOL)) << "a stored profile cannot be edited at the scanner";
    expectCleanJob();
    EXPECT_EQ(firmware.profile().name, "2024 Invoices");

    ASSERT_EQ(restore(own), success());
    EXPECT_EQ(mark(), Item(70));
    EXPECT_EQ(save(), own);

    require(restore("2024 Invoices"));
    // The word "remote" lets go of the stored profile and brings back the 70 that was in force
    // before it, not the stored 90.
    ASSERT_EQ(restore("remote"), success());
    EXPECT_EQ(mark(), Item(70));
    EXPECT_EQ(storedProfileInForce(), Item(false));
}

TEST_F(Settings, StayAsTheyAreWhenCustomDataIsBad) {
    open();
    const std::string before = save();
    // The leading number does not fit into 32 bits, whose largest value is 4294967295.
    EXPECT_EQ(restore("12345678901,()"), failure(TWCC_BADVALUE));
    EXPECT_EQ(restore(before.substr(0, 200)), failure(TWCC_BADVALUE));
    // Any text without the form of a profile is taken as a name, so this fails only because the
    // scanner has no such profile, and with a different condition.
    EXPECT_EQ(restore("No such profile"), failure(TWCC_OPERATIONERROR));
    TW_CUSTOMDSDATA data{1, nullptr};
    EXPECT_EQ(control(DAT_CUSTOMDSDATA, MSG_SET, &data), failure(TWCC_BADVALUE));
    host.memory().failAllocation();
    EXPECT_EQ(control(DAT_CUSTOMDSDATA, MSG_GET, &data), failure(TWCC_LOWMEMORY));
    // Compares the whole text, so that a refused restore which had changed even one setting would
    // show.
    EXPECT_EQ(save(), before);
}

TEST_F(Settings, AreUncompressedForNativeTransfer) {
    ProfileData profile = firmware.profile();
    // A native image is the scanner's BMP file without its file header, so a side set to JPEG has
    // to be switched before the job.
    profile.sides[1].color.compression = EnumCompression::JPEG;
    firmware.setProfile(profile);
    open();
    expectCleanJob();
    EXPECT_EQ(firmware.profile().sides[1].color.compression, EnumCompression::UNCOMPRESSED_BMP);
}

TEST_F(Settings, AreEditedAtTheScannerAndKeptOnlyWhenReadable) {
    configure("[Compatibility]\nlastprofilehandling=1\n");
    open();
    const std::string edited = writeProfile(marked(61));
    // Marked 62 so that a cut-off profile would be noticed if any of it were taken over.
    const std::string broken = writeProfile(marked(62));

    struct Case {
        std::string result;
        TW_UINT16 message;
        std::string kept;
        bool stored = false;
    };
    // The order matters, as the file carries over from row to row: the empty and the cut-off
    // result must leave what the first row wrote.
    const Case cases[] = {
        {edited, MSG_CLOSEDSOK, edited},
        {"", MSG_CLOSEDSREQ, edited},
        {broken.substr(0, broken.size() - 20), MSG_CLOSEDSREQ, edited},
        {"remote", MSG_CLOSEDSOK, "remote"},
        {"2024 Invoices", MSG_CLOSEDSOK, "2024 Invoices", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(&row - cases);
        editAtScanner(row.result);
        EXPECT_EQ(host.notifications.take(), row.message);
        require(host.disable());
        EXPECT_EQ(mark(), Item(61));
        EXPECT_EQ(storedProfileInForce(), Item(row.stored));
        EXPECT_EQ(lastProfile(), row.kept);
    }
}

TEST_F(Settings, InterfaceIsRefusedOrTakenDown) {
    open();
    firmware.refuse("editconfig", ERR_SCANNER_EDITING);
    // Enabling succeeds although the scanner refuses the edit; the application learns of that only
    // through the notifications.
    require(showSettings());
    EXPECT_THAT(host.notifications.waitForCount(2), ElementsAre(MSG_CLOSEDSREQ, MSG_CLOSEDSREQ));
    require(host.disable());

    require(showSettings());
    require(host.disable());
    // Exactly one command for both rounds: disabling ends the edit that was running, and nothing
    // was sent for the refused one.
    EXPECT_EQ(firmware.commands("editconfigend").size(), 1U);

    // There is no settings library here. The scan after that must be prepared from the start.
    EXPECT_EQ(host.enable(true), failure(TWCC_OPERATIONERROR));
    expectCleanJob();
}

TEST_F(Settings, OfTheLastSessionAreRestoredOnOpening) {
    configure("[Compatibility]\nlastprofilehandling=1\n");
    // With 55 in the scanner, a mark of 55 means that nothing was restored, as for the empty file
    // and for "remote".
    firmware.setProfile(marked(55));
    const std::pair<std::string, int> cases[] = {
        {writeProfile(marked(61)), 61}, {"", 55}, {"2024 Invoices", 90}, {"remote", 55}};
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(content.substr(0, 20));
        sandbox.makeFile(LAST_PROFILE, content);
        open();
        EXPECT_EQ(mark(), Item(expected));
        EXPECT_EQ(storedProfileInForce(), Item(expected == 90));
        require(host.close());
    }
    // Text that cannot be restored makes the opening fail; the source does not fall back on the
    // scanner's 55.
    for (const char* content : {"158,(", "No such profile"}) {
        sandbox.makeFile(LAST_PROFILE, content);
        EXPECT_EQ(host.open(), failure(TWCC_OPERATIONERROR)) << content;
    }
}

class LocalSettings : public Settings {
protected:
    LocalSettings()
        : Settings([](const Sandbox& machine) {
              return machine.install({"KestraU3.ds", "KesApi.dll", "KesUsb.dll"});
          }) {}

    // Ends the edit as a settings library does, by handing the result to the API. It loads the
    // copy in the installation folder, the one the source uses, so that the call reaches the same
    // module.
    void finishEdit(const char* result) const {
        const auto api = platform::Module::load(folder / API_LIBRARY_NAME);
        ApiFunctions functions;
        ASSERT_TRUE(functions.bindAll(api));
        functions.ProfileUI(result);
    }

    // Must stay above library, which is built from it, as members are initialised in the order of
    // their declaration.
    const std::filesystem::path folder = sandbox.scratch() / "installation";
    SettingsLibrary library{folder};
};

TEST_F(LocalSettings, AreShownBeforeTheScanWhichThenUsesThem) {
    open();
    firmware.loadPaper(1);
    const auto enableWithUi = [&] {
        TW_USERINTERFACE request{.ShowUI = true, .hParent = this};
        return control(DAT_USERINTERFACE, MSG_ENABLEDS, &request);
    };

    // Enabling runs on its own thread, so that this one can wait for the library to be called and
    // end the edit whether or not the triplet has returned.
    auto enabling = std::async(std::launch::async, enableWithUi);
    EXPECT_EQ(library.calls.take().arguments[0], this);
    finishEdit(nullptr);
    EXPECT_EQ(enabling.get(), success());
    host.awaitNotification(MSG_CLOSEDSREQ);
    require(host.disable());
    // Ending without a result cancels the scan. The sheet stays in the feeder and serves the
    // second round.
    EXPECT_EQ(firmware.status().sheetsFed, 0U);

    enabling = std::async(std::launch::async, enableWithUi);
    EXPECT_TRUE(library.calls.take().open);
    finishEdit(writeProfile(marked(61)).c_str());
    EXPECT_EQ(enabling.get(), success());
    EXPECT_EQ(host.notifications.take(), MSG_XFERREADY);
    EXPECT_EQ(takeBatch(), "1F 1B");
    EXPECT_EQ(firmware.profile().sides[0].blankPageDetection.markThres, 61);
}

TEST_F(LocalSettings, MayEndBeforeTheirOpeningHasReturnedAndRefuseTripletsMeanwhile) {
    configure("[Compatibility]\nlastprofilehandling=2\n");
    open();
    firmware.loadPaper(1);
    // Runs inside the library's opening call, while the enabling triplet is still being handled;
    // that is why the close is refused as out of sequence.
    library.onCall = [&] {
        EXPECT_EQ(host.close(), failure(TWCC_SEQERROR));
        finishEdit(writeProfile(marked(61)).c_str());
        // Waits until the source has dealt with the result, so that the edit has surely ended
        // before the opening returns.
        EXPECT_TRUE(eventually([] { return lastProfile().has_value(); }));
    };
    ASSERT_EQ(host.enable(true), success());
    host.awaitNotification(MSG_XFERREADY);
    EXPECT_EQ(takeBatch(), "1F 1B");
}

TEST_F(LocalSettings, GoToTheScannerWhenTheSourceIsDisabled) {
    configure("[GUI]\nlocal=on\n");
    open();
    require(showSettings());
    finishEdit(writeProfile(marked(61)).c_str());
    host.awaitNotification(MSG_CLOSEDSOK);
    require(host.disable());
    // No job has run, so the 61 can have reached the scanner only through the interface and the
    // disabling.
    EXPECT_EQ(firmware.profile().sides[0].blankPageDetection.markThres, 61);
    EXPECT_EQ(library.calls.all().size(), 1U) << "it has ended by itself, and is not closed again";
}

} // namespace
} // namespace kestra::test
