/*
 * Checks that the driver's settings survive being saved and restored, in an ini file or through
 * functions with which a host keeps them itself. Most tests go through the same round: change the
 * settings, save them, reset the driver and restore, then compare tags, profile and switches. The
 * profile's text is too long for one entry and is cut into numbered pieces, stored beside the
 * setup's name and the single tags. Other tests damage that record or let the scanner refuse a
 * command, and look at what the driver falls back on.
 */
#include "isis/bridge/saved/profile_pieces.h"
#include "platform/files.h"
#include "profile/profile_data.h"
#include "tests/isis/bridge/driver_fixture.h"

namespace kestra::isis {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;

// A whole path, because a name without a folder would be moved beside setscan.ini.
constexpr const char* FILE_NAME = "C:\\scratch\\saved.ini";

// Long enough to be cut in the middle: at blanks, and so that one piece has a quote at both ends.
const std::string AWKWARD_TEXT = std::string(250, ' ') + '.';
const std::string QUOTED_TEXT(250, '\'');

// The order is needed: the counter index selects counter 3, and the digits behind it belong to
// that counter. The values differ from the defaults, or a restore that did nothing would pass.
constexpr std::pair<Tag, int32_t> CHANGED_TAGS[] = {
    {TAG_SCANTYPE, SCANTYPE_DUPLEX},
    {TAG_WINDOW_COUNT_FRONT, 2},
    {TAG_XRESOLUTION, 300},
    {TAG_PAGESIZE, 3},
    {TAG_FILLORDER, 2},
    {TAG_PHOTOMETRICINTERPRETATION, 1},
    {TAG_MANUALTIMEOUT, 77},
    {TAG_DETECTJOBSEP, 1},
    {TAG_SWITCHOUTPUT, 2},
    {TAG_ENDORSER_COUNTER_INDEX, 3},
    {TAG_ENDORSER_COUNTERDIGITS, 7},
    {TAG_ENDORSER_ORIENTATION, 3},
};

class SavedSettingsTest : public DriverTest {
protected:
    void changeSettings() {
        for (const auto& [tag, value] : CHANGED_TAGS)
            ASSERT_EQ(host.set(tag, value), 0) << tag;
        ASSERT_EQ(host.set(TAG_ENDORSER_STRING, AWKWARD_TEXT), 0);
        // Endorser 0 has its text by now. From here on the endorser tags mean the second one, on
        // the back.
        host.setAll({{TAG_ENDORSER_INDEX, 1}});
        ASSERT_EQ(host.set(TAG_ENDORSER_STRING, QUOTED_TEXT), 0);
    }

    void expectChangedSettings() {
        const ProfileData profile = firmware.profile();
        // The orientation of 3 was set for the first endorser alone. It shows as the code in front
        // of the text, which the back's text lacks.
        EXPECT_EQ(profile.annotations.sides[FRONT_SIDE].text, "%USD%" + AWKWARD_TEXT);
        EXPECT_EQ(profile.annotations.sides[BACK_SIDE].text, QUOTED_TEXT);
        EXPECT_TRUE(profile.sides[FRONT_SIDE].enabledGray && profile.sides[BACK_SIDE].enabledBitonal);
        EXPECT_TRUE(firmware.status().upperOutput);

        // resetSettings() left window 1 selected, so a 0 shows that the restore has put the
        // selection back.
        EXPECT_EQ(host.get(TAG_WINDOW), 0);
        // Several tags answer for whatever is selected, so the window, the endorser and the
        // counter have to be chosen before the values are read.
        host.setAll({{TAG_WINDOW, -1}, {TAG_ENDORSER_INDEX, 0}, {TAG_ENDORSER_COUNTER_INDEX, 3}});
        for (const auto& [tag, value] : CHANGED_TAGS)
            EXPECT_EQ(host.get(tag), value) << tag;
    }

    void resetSettings() {
        // The output goes back to the lower position, so that a restore has to move the switch for
        // upperOutput to be true again.
        host.setAll({{TAG_SWITCHOUTPUT, 1}});
        ASSERT_EQ(host.call(PIX_TAG_SET_DEFAULT, TAG_ALLTAGS), 0);
        host.setAll({{TAG_WINDOW, 1}});
        // Commands from before the restore must not count in the tests that look at what it sent.
        firmware.clearCommands();
    }

    platform::IniFile file() const { return platform::IniFile(platform::toPath(FILE_NAME)); }

    SettingsStore store;
};

TEST(ProfilePieces, EndBehindARecordOrAFieldWhereTheyCan) {
    const auto lengths = [](const std::string& text) {
        std::vector<size_t> sizes;
        for (const std::string_view piece : splitProfileText(text))
            sizes.push_back(piece.size());
        return sizes;
    };
    const auto filler = [](size_t length) { return std::string(length, 'x'); };
    // A piece may end behind a record from 81 characters on and behind a field from 101 on, and is
    // cut at 121 if neither comes. With 99 letters the first comma ends at 100, too early, and the
    // second at 101. With 78 letters the first record ends at 80 and the next at 83, so the piece
    // has 83 characters.
    EXPECT_THAT(lengths(filler(300)), ElementsAre(121, 121, 58));
    EXPECT_THAT(lengths(filler(99) + ",,,"), ElementsAre(101, 1));
    EXPECT_THAT(lengths(filler(78) + "),,),x"), ElementsAre(83, 1));
    EXPECT_THAT(lengths(filler(79) + "),x"), ElementsAre(81, 1));
}

TEST_F(SavedSettingsTest, ComeBackFromAFile) {
    enableDriverLog();
    open();
    changeSettings();
    ASSERT_EQ(host.saveFile("Job", FILE_NAME), 0);
    EXPECT_EQ(file().text("Job", "PROFILE_NAME"), "remote");
    EXPECT_EQ(file().text("Job", "CD03"), "7");
    // The test set the horizontal resolution alone, and the vertical one has followed it.
    EXPECT_EQ(file().text("Job", "YRESOLUTION"), "300");

    resetSettings();
    ASSERT_EQ(host.restoreFile("Job", FILE_NAME), 0);
    expectChangedSettings();
    EXPECT_THAT(driverLog(), HasSubstr(" PIX_TAG_RESTORE_FILE [Job] 'C:\\scratch\\saved.ini' >>>\r\n"));
    EXPECT_THAT(driverLog(), HasSubstr("  MANUAL_TIMEOUT= 77\r\n"));
}

TEST_F(SavedSettingsTest, ComeBackFromTheHostsStore) {
    open();
    // The name that the host gives here becomes the name of the section.
    ASSERT_EQ(host.call(PIX_DRV_PERMS, toParam("My scanner")), 0);
    changeSettings();
    // A save has to go on when one of these two entries is refused. The resolution still comes
    // back as 300, although its own entry was not stored.
    store.answer = [&](const std::string& key) -> int16_t {
        host.get(TAG_PAGESIZE); // a host may ask the driver from its function
        return key == "TIMESTAMP" ? -4532 : key == "XRESOLUTION" ? -4501 : 0;
    };
    ASSERT_EQ(host.save(store), 0);
    // The comma behind the leading number in a profile's text is kept as a semicolon.
    EXPECT_THAT(store.sections.at("MY_SCANNER").at("PROFILE_000"), testing::StartsWith("158;("));

    resetSettings();
    ASSERT_EQ(host.restore(store), 0);
    expectChangedSettings();
}

TEST_F(SavedSettingsTest, NameAStoredSetupAndForgetAnEarlierProfile) {
    open();
    // The first save puts a whole profile under the same names. The second one names a stored
    // setup, and the earlier profile must not win over it.
    ASSERT_EQ(host.saveFile("Job", FILE_NAME), 0);
    ASSERT_EQ(host.save(store), 0);
    ASSERT_EQ(host.set(TAG_PROFILES, "Photos"), 0);
    ASSERT_EQ(host.saveFile("Job", FILE_NAME), 0);
    ASSERT_EQ(host.save(store), 0);

    for (const bool fromFile : {true, false}) {
        // Another setup is chosen before each restore, or the second round would find Photos
        // already in use.
        ASSERT_EQ(host.set(TAG_PROFILES, "Invoices"), 0);
        ASSERT_EQ(fromFile ? host.restoreFile("Job", FILE_NAME) : host.restore(store), 0);
        EXPECT_EQ(firmware.profile().name, "Photos");
        EXPECT_EQ(host.getText(TAG_PROFILES), "Photos");
        EXPECT_EQ(host.choices(TAG_SCANTYPE).size(), 1U) << "the tags are locked";
    }
}

TEST_F(SavedSettingsTest, FallBackOnTheNameWhenAPieceIsMissing) {
    open();
    changeSettings();
    ASSERT_EQ(host.saveFile("Job", FILE_NAME), 0);
    // Without this piece the text cannot be put together, so no profile is sent and the setup is
    // selected by its name. The two odd values below, one of them too big for 32 bits, must not
    // stop the other tags from coming back.
    file().remove("Job", "PROFILE_002");
    file().write("Job", "WINDOW_COUNT_BACK", "99");
    file().write("Job", "USERFORMATW", "99999999999");

    resetSettings();
    ASSERT_EQ(host.restoreFile("Job", FILE_NAME), 0);
    EXPECT_THAT(firmware.commands("config"), testing::IsEmpty());
    EXPECT_THAT(firmware.commands("selectconfig"), ElementsAre(HasSubstr("remote")));
    EXPECT_EQ(host.get(TAG_MANUALTIMEOUT), 77);
    host.setAll({{TAG_PAGESIZE, 15}});
    EXPECT_EQ(host.get(TAG_PAGESIZE), 15) << "the tags are not locked";
}

TEST_F(SavedSettingsTest, GiveTheDefaultsWhenTheyCannotBeRestored) {
    enableDriverLog();
    open();
    changeSettings();
    ASSERT_EQ(host.set(TAG_PROFILES, "Photos"), 0);
    // The store is empty, yet the call reports success: by default a failed restore gives the
    // defaults, and the log alone tells of it.
    ASSERT_EQ(host.restore(store), 0);

    EXPECT_EQ(host.getText(TAG_PROFILES), "remote");
    EXPECT_FALSE(firmware.profile().sides[FRONT_SIDE].enabledColor);
    for (const Tag tag : {TAG_FILLORDER, TAG_PHOTOMETRICINTERPRETATION, TAG_MANUALTIMEOUT, TAG_DETECTJOBSEP,
                          TAG_SWITCHOUTPUT, TAG_WINDOW_COUNT_FRONT, TAG_XRESOLUTION})
        EXPECT_EQ(host.get(tag), host.getDefault(tag)) << tag;
    EXPECT_THAT(driverLog(), HasSubstr(" Error: PIX_TAG_RESTORE_FILEEX [KesUsb3] failed using default parameter\r\n"));
}

TEST_F(SavedSettingsTest, ReportWhatFails) {
    // With 0 the driver reports a restore that failed, as -4533, where it would otherwise answer
    // 0. A save that failed is -4532.
    setDriverSetting("Ignore_PIX_TAG_RESTORE_FILExx_Error", "0");
    EXPECT_EQ(host.saveFile(nullptr, FILE_NAME), 0);
    EXPECT_EQ(host.restoreFile(nullptr, FILE_NAME), 0);
    EXPECT_EQ(host.save(store), 0);
    EXPECT_EQ(host.restore(store), -4533);
    EXPECT_TRUE(store.sections.empty()) << "nothing is saved or read without a connection";

    open();
    EXPECT_EQ(host.saveFile(nullptr, "C:\\scratch\\missing\\saved.ini"), -4532);
    EXPECT_EQ(host.restoreFile(nullptr, FILE_NAME), -4533);
    EXPECT_EQ(host.call(PIX_TAG_SAVE_FILEEX), -4532);
    EXPECT_EQ(host.call(PIX_TAG_RESTORE_FILEEX), -4533);
    // Each of these entries is needed, so a host that refuses one makes the whole save fail.
    for (const std::string refused : {"PROFILE_NAME", "ED3", "PROFILE_Size", "PROFILE_001"}) {
        store.answer = [&](const std::string& key) -> int16_t { return key == refused ? -1 : 0; };
        EXPECT_EQ(host.save(store), -4532) << refused;
    }

    // The last function refers to the loop's variable, which no longer exists, so it has to go
    // before the store is used again.
    store.answer = nullptr;
    changeSettings();
    ASSERT_EQ(host.save(store), 0);
    // The refusal holds for one command. The second restore reads the same store and succeeds, so
    // the first has left it usable.
    firmware.refuse("config", ERR_SCANNER_INVALIDCONFIG);
    EXPECT_EQ(host.restore(store), -4533);
    EXPECT_EQ(host.restore(store), 0);
    store.sections["KesUsb3"].erase("WINDOW_COUNT_BACK");
    EXPECT_EQ(host.restore(store), -4533);

    // A line break would end the entry in the file, and the rest would read as a new section.
    ASSERT_EQ(host.set(TAG_ENDORSER_STRING, "two\r\n[lines]"), 0);
    EXPECT_EQ(host.saveFile(nullptr, FILE_NAME), -4532);
}

// Choosing the setup that the tag already shows does nothing, so a tag that lagged behind would swallow that choice.
TEST_F(SavedSettingsTest, ShowTheSetupInUseWhenARestoreGetsHalfWay) {
    setDriverSetting("Ignore_PIX_TAG_RESTORE_FILExx_Error", "0");
    open();
    ASSERT_EQ(host.set(TAG_PROFILES, "Photos"), 0);
    ASSERT_EQ(host.save(store), 0);
    ASSERT_EQ(host.set(TAG_PROFILES, "remote"), 0);
    // Selecting Photos succeeds and reading it back fails. The scanner has changed its setup by
    // then, so the tag has to follow in spite of the error.
    firmware.refuse("getconfig", ERR_SCANNER_NOTIDLE);
    EXPECT_EQ(host.restore(store), -4533);
    EXPECT_EQ(host.getText(TAG_PROFILES), "Photos");

    setDriverSetting("Ignore_PIX_TAG_RESTORE_FILExx_Error", "1");
    open();
    ASSERT_EQ(host.set(TAG_PROFILES, "Photos"), 0);
    firmware.refuse("config", ERR_SCANNER_NOTIDLE);
    EXPECT_EQ(host.restoreFile(nullptr, FILE_NAME), 0) << "there is no such file, and the defaults are refused";
    EXPECT_EQ(host.getText(TAG_PROFILES), "remote");
}

TEST_F(SavedSettingsTest, GoBesideSetscanIniUnlessTheNameSaysWhere) {
    // A name that is not a whole path is reduced to its last part, whatever folders or drive stand
    // before it. Forward slashes count as a whole path too.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "C:\\scratch\\host\\setscan.ini"},
        {"plain.ini", "C:\\scratch\\host\\plain.ini"},
        {"sub\\..\\..\\relative.ini", "C:\\scratch\\host\\relative.ini"},
        {"D:drive.ini", "C:\\scratch\\host\\drive.ini"},
        {"C:/scratch/whole.ini", "C:\\scratch\\whole.ini"},
    };
    sandbox.makeFolder("host");
    driverIni().write("PATH", "SetScanIniPath", "C:\\scratch\\host");
    open();
    for (const auto& [name, written] : cases) {
        EXPECT_EQ(host.saveFile(nullptr, name), 0) << written;
        EXPECT_EQ(platform::IniFile(platform::toPath(written)).text("KesUsb3", "PROFILE_NAME"), "remote") << written;
    }
    // A leading dot keeps the path as it is given. The folder is missing, so the save fails
    // instead of landing beside setscan.ini.
    EXPECT_EQ(host.saveFile(nullptr, ".\\missing\\dotted.ini"), -4532);
}

} // namespace
} // namespace kestra::isis
