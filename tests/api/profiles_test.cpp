/*
 * Drives the library's profile functions against a simulated scanner and checks three things: the
 * commands that arrive, the profile the firmware then holds and the local files on disk. A test
 * sets, selects or edits a profile through the api and compares the outcome with what the profile
 * writer produces for the expected data. The firmware's own profile is the template for changed
 * ones, so a test states only the differences. Files that should take part in the renaming at
 * start-up have to be in place before connect(); files made later keep their content until
 * something selects them.
 */
#include "profile/conversion/convert.h"
#include "profile/conversion/convert_down.h"
#include "tests/api/api_test.h"
#include "tests/support/settings_library.h"

#include <future>

namespace kestra::test {
namespace {

using testing::StartsWith;

class Profiles : public ApiTest {
protected:
    // Starts from whatever the firmware holds at the moment of the call, so after a set() the
    // result inherits the values that were set and differs in the name alone.
    ProfileData named(std::string name) const {
        ProfileData profile = firmware.profile();
        profile.name = std::move(name);
        return profile;
    }

    // The name is taken as given, which lets tests also make files that do not fit the usual
    // profile_*.kes form.
    std::filesystem::path makeLocal(const std::string& fileName, std::string_view text) const {
        return sandbox.makeFile(DATA_FOLDER + fileName, text);
    }

    static std::string stored(int schema) {
        return contentOf(PROFILE_DATA_FOLDER "/stored/" + std::to_string(schema) + ".txt");
    }

    // The commands that it takes to set the profile.
    std::vector<std::string> set(const ProfileData& profile) {
        // Without this, commands left over from earlier calls would be counted as part of setting
        // this profile.
        firmware.clearCommands();
        EXPECT_EQ(api->setProfile(writeProfile(profile)), ERR_NOERROR);
        return takeCommands();
    }
};

TEST_F(Profiles, OnlyWhatDiffersIsSent) {
    connect();
    ProfileData profile = firmware.profile();
    EXPECT_EQ(api->ask(api->GetScannerSetup), (Text{0, writeProfile(profile)}));
    EXPECT_THAT(set(profile), IsEmpty());
    EXPECT_EQ(api->logged("SendScannerSetup: current profile identical to last one. Abort transfer to Scanner.\n"), 1U);

    // This name does not reach the scanner as it stands: the expected command below carries
    // "remote" instead.
    profile.name = "undefined-remote";
    // Four copies of one counter differ in nothing that the test did not set itself.
    profile.counter = {profile.counter[0], profile.counter[0], profile.counter[0], profile.counter[0]};
    for (ProfileCounter& counter : profile.counter)
        counter.value = 5;
    // A change outside the counters calls for the whole profile. It goes out as one config command
    // that carries the new counter values too, so no setcounter follows.
    profile.syncedGray = !profile.syncedGray;
    const auto commands = set(profile);
    profile.name = "remote";
    EXPECT_THAT(commands, ElementsAre("config " + writeProfile(profile)));

    // From here only a counter differs, and that is sent with setcounter instead of config. The
    // first of these commands is refused, so the rest are not tried and the error is returned.
    profile.counter[2].value = 9;
    firmware.refuse("setcounter", ERR_SCANNER_NOTIDLE);
    EXPECT_EQ(api->setProfile(writeProfile(profile)), ERR_SCANNER_NOTIDLE);
    EXPECT_EQ(takeCommands().size(), 1U);
    // After the refusal all four counters are sent, though only the third has a new value.
    EXPECT_THAT(set(profile), ElementsAre("setcounter 0 5", "setcounter 1 5", "setcounter 2 9", "setcounter 3 5"));

    // A running counter is not reset by setting the same profile again.
    EXPECT_EQ(api->SetCounter(2, 100), ERR_NOERROR);
    // The scanner's counter was set to 100 and the profile still says 9, but the profile equals
    // the last one sent, so nothing goes out.
    EXPECT_THAT(set(profile), IsEmpty());
}

// Setting an unchanged profile normally sends nothing. Each event here makes the scanner's current
// profile uncertain, and the same profile must then go out again in full. A failed or unreadable
// getconfig counts as such an event too.
TEST_F(Profiles, AreSentAgainOnceTheScannerMayHoldAnother) {
    connect();
    const ProfileData profile = named("P");
    const std::function<void()> events[] = {
        [&] { api->SelectScannerSetup("Photos"); },
        [&] { api->SendCommandSync(R"(selectconfig "Photos")", true); },
        [&] { connect(); },
        [&] { api->ask(api->ScannerOpenUI); },
        [&] { api->OpenUIAsync(false, nullptr, nullptr, nullptr); },
        [&] { EXPECT_EQ(api->ask(api->GetScannerSetup).result, ERR_SCANNER_OUTDATEDPC); },
        [&] { EXPECT_EQ(api->ask(api->GetScannerSetup), Text{ERR_ANSWER}); },
    };
    // The prepared answers are used up in order: two for the two ways to edit, then a refused
    // getconfig for the sixth event and a broken one for the seventh. Reordering the events means
    // reordering these.
    firmware.answer("editconfig", "editconfig_ack", 2);
    firmware.refuse("getconfig", ERR_SCANNER_OUTDATEDPC);
    firmware.answer("getconfig", "getconfig_ack 158,(");
    set(profile);
    for (const auto& event : events) {
        event();
        // The pointer difference prints the index of the event that failed.
        EXPECT_THAT(set(profile), testing::Contains(StartsWith("config "))) << &event - events;
    }
}

TEST_F(Profiles, AreFittedToTheScannersSchema) {
    ConvertedProfile expected;
    // The expected profile takes the same two steps as the library's: up from schema 68 to the
    // current form, then down in place to what schema 80 can express.
    ASSERT_TRUE(convertProfile(expected, stored(68)));
    convertProfileDown(expected.profile, 80);
    firmware.setSchema(80);
    connect();
    EXPECT_EQ(api->setProfile(stored(68)), ERR_NOERROR);
    EXPECT_EQ(firmware.lastProfileText(), writeProfile(expected.profile));
    EXPECT_EQ(api->logged("with incompatible Profile-Version 68 (Driver 158, Api 158, Api-Min 69, Scanner 80)\n"), 1U);

    // A text that is no newer than the scanner already has its values in the scanner's meaning.
    const std::string body = writeProfile(named("as it is")).substr(3);
    EXPECT_EQ(api->setProfile("80" + body), ERR_NOERROR);
    // 80 equals the scanner's schema, so only the number in front changes to 158 and the content
    // passes unconverted.
    EXPECT_EQ(firmware.lastProfileText(), "158" + body);

    // All of these end in the same error code, so only the log line shows that each was refused
    // for its own reason: no text, version 0, a text that breaks off, a version below the oldest
    // supported one, and an old version without readable content.
    const std::pair<std::string, const char*> refused[] = {
        {"", "while deserializing"},
        {"0" + body, "m_schemaVersion > 0"},
        {"158,(\"%n\",7", "found == expected"},
        {"67" + body, "Profile with version 67 not supported!"},
        {"68,(", "Please update Api."},
    };
    for (const auto& [text, line] : refused) {
        // The count of one below must concern this text alone.
        api->log.clear();
        EXPECT_EQ(api->setProfile(text), ERR_VERSION_MISMATCH) << line;
        EXPECT_EQ(api->logged(line), 1U) << line;
    }

    // With scanner schema 0 even a text of the current version is refused, because the conversion
    // downwards gives up.
    firmware.setSchema(0);
    connect();
    EXPECT_EQ(api->setProfile("158" + body), ERR_VERSION_MISMATCH);
    EXPECT_EQ(api->logged("profile too new to migrate down. Scanner Schema too old.\n"), 1U);
}

TEST_F(Profiles, AnOverrideFileIsSentInPlaceOfTheApplications) {
    const auto file = sandbox.makeFile("forced.kes", "");
    makeLocal("config.ini", "[Compatibility]\r\nOverrideRemoteProfile=" + platform::toText(file));
    connect();
    // The file was empty when the library started and is filled only now, so it must be read at
    // the time of setProfile().
    platform::writeFile(file, writeProfile(named("two\r\nlines")));
    EXPECT_EQ(api->setProfile("ignored"), ERR_NOERROR);
    EXPECT_EQ(firmware.profile().name, "two\nlines");

    // A missing override file is an error. The valid profile passed by the application is not used
    // in its place.
    std::filesystem::remove(file);
    EXPECT_EQ(api->setProfile(writeProfile(named("P"))), ERR_VERSION_MISMATCH);
}

TEST_F(Profiles, AreListedAndTheNameInEffectIsRemembered) {
    // The content cannot be read as a profile, yet "Local A" is listed, because the listed name
    // comes from the file name.
    makeLocal("profile_Local A.kes", "unreadable");
    load();
    // Collects the answer to a question asked from inside the message callback, which must get
    // through while the list is being reported.
    Recorder<Text> inCallback;
    api->onMessage = [&](const Message& message) {
        if (message.type == CTYPE_SETUPLIST_END)
            inCallback.add(api->ask(api->GetScannerSetupRemoteName));
    };
    connect();
    EXPECT_EQ(api->ask(api->GetScannerSetupRemoteName), (Text{0, "remote"}));
    // The quote in the name has to arrive escaped, as the command list below shows. The failed
    // selection leaves the remembered name "remote" in effect.
    EXPECT_EQ(api->SelectScannerSetup("Pho\"tos"), ERR_SCANNER_NOCONFIG);
    // This list has only the scanner's names; the local one appears in the list sent as messages,
    // under a type of its own.
    EXPECT_EQ(api->ask(api->GetScannerSetupListSync), (Text{0, R"((("remote","Invoices","Photos")))"}));

    EXPECT_EQ(api->GetScannerSetupList(), ERR_NOERROR);
    EXPECT_THAT(api->messages.all(), ElementsAre(Message{10, 0, "remote"}, Message{10, 0, "Invoices"},
                                                 Message{10, 0, "Photos"}, Message{11, 0, "Local A"}));
    EXPECT_EQ(inCallback.take(), (Text{0, "remote"}));
    // getnameremote occurs once although the name was asked for twice: the second answer came from
    // memory.
    EXPECT_THAT(takeCommands(),
                ElementsAre("getnameremote", R"(selectconfig "Pho\"tos")", "configselection", "configselection"));

    firmware.answer("configselection", "configselection_ack ((1");
    EXPECT_EQ(api->GetScannerSetupList(), ERR_ANSWER);
    set(named("P"));
    EXPECT_EQ(api->ask(api->GetScannerSetupRemoteName), (Text{0, "P"}));
    // Setting a profile also renews the remembered name, so "P" is known without asking the
    // scanner.
    EXPECT_THAT(takeCommands(), IsEmpty());
}

TEST_F(Profiles, LocalFilesGetTheirOwnNamesAtStartUp) {
    const std::string old = writeProfile(named("Old"));
    // The same content under an older version number, which shows whether a file was rewritten in
    // the current form.
    const std::string older = "120" + old.substr(3);
    const struct {
        const char* fileName;
        std::string before, after;
    } files[] = {
        {"profile_a.b.kes", older, writeProfile(named("a.b"))},
        {"profile_New_kes", old, writeProfile(named("New"))},
        {"profile_Old.kes", older, older},
        {"profile_Ancient.kes", "68" + old.substr(3), "68" + old.substr(3)},
        {"profile_Cut.kes", old.substr(0, 200), old.substr(0, 200)},
        {"profile_.kes", old, old},
        {"Profile_Capital.kes", old, old},
        {"profile_Spare.kes.bak", old, old},
    };
    for (const auto& file : files)
        makeLocal(file.fileName, file.before);
    sandbox.makeFolder(DATA_FOLDER + std::string("profile_Folder.kes"));
    connect();
    for (const auto& file : files)
        EXPECT_EQ(contentOf(platform::toPath(DATA_FOLDER) / file.fileName), file.after) << file.fileName;

    // Cut and Folder are known by name but yield no readable profile. "old" is not found at all,
    // because names are compared with their case.
    EXPECT_EQ(api->SelectScannerSetup("Cut"), ERR_VERSION_MISMATCH);
    EXPECT_EQ(api->SelectScannerSetup("Folder"), ERR_VERSION_MISMATCH);
    EXPECT_EQ(api->SelectScannerSetup("old"), ERR_SCANNER_NOCONFIG);
    EXPECT_FALSE(api->GetIsLocalSelected());
}

TEST_F(Profiles, OnlyTheSelectedFileFollowsTheScanner) {
    ProfileData profile = named("A");
    const std::string text = writeProfile(profile);
    const auto first = makeLocal("profile_A.kes", text);
    connect();
    // Made after connect(), so it keeps the inner name "A". Both files now hold the same text, and
    // only the selection tells them apart.
    const auto copy = makeLocal("profile_Copy.kes", text);
    ASSERT_EQ(api->SelectScannerSetup("Copy"), ERR_NOERROR);
    EXPECT_TRUE(api->GetIsLocalSelected());

    EXPECT_EQ(api->SetCounter(1, 77), ERR_NOERROR);
    profile.counter[1].value = 77;
    EXPECT_EQ(contentOf(copy), writeProfile(profile));

    // The profile keeps its name while its content changes at the scanner, so reading it back
    // brings the selected file up to date, whatever its length.
    profile.annotations.fixedText.text = std::string(20000, 'x');
    firmware.setProfile(profile);
    EXPECT_EQ(api->ask(api->GetScannerSetup).text, writeProfile(profile));
    EXPECT_EQ(contentOf(copy), writeProfile(profile));

    // Another name means another profile, so the selected file must not be overwritten with it.
    firmware.setProfile(named("chosen at the scanner"));
    api->ask(api->GetScannerSetup);
    EXPECT_EQ(contentOf(copy), writeProfile(profile));
    EXPECT_EQ(contentOf(first), text);

    set(named("P"));
    EXPECT_FALSE(api->GetIsLocalSelected());

    const auto ancient = makeLocal("profile_Ancient.kes", stored(68));
    ASSERT_EQ(api->SelectScannerSetup("Ancient"), ERR_NOERROR);
    // The counter reaches the scanner, but a file of an old version is not rewritten by this or by
    // reading the profile back.
    EXPECT_EQ(api->SetCounter(0, 5), ERR_NOERROR);
    EXPECT_EQ(api->ask(api->GetScannerSetup).result, ERR_NOERROR);
    EXPECT_EQ(firmware.profile().counter[0].value, 5);
    EXPECT_EQ(contentOf(ancient), stored(68));

    // A local file for "A" exists, but this call looks only in the scanner. Though it fails, it
    // ends the local selection.
    EXPECT_EQ(api->SelectScannerOnlySetup("A"), ERR_SCANNER_NOCONFIG);
    EXPECT_FALSE(api->GetIsLocalSelected());
}

TEST_F(Profiles, AreEditedAtTheScanner) {
    connect();
    // Each row gives the scanner's answer, the result of the blocking edit and the message of the
    // asynchronous one. The two differ for an answer without a name, which is an error only when
    // blocking, and for 16384 characters, which only the blocking call hands on.
    const std::tuple<std::string, Text, Message> cases[] = {
        {"editconfig_ack \"Photos\"", {0, "Photos"}, {CTYPE_CONFIG_DONE, 6, "Photos"}},
        {"editconfig_ack", {ERR_SEQUENCE_ERROR}, {CTYPE_CONFIG_DONE}},
        {"editconfig_ack \"open", {ERR_ANSWER}, {CTYPE_CONFIG_ERROR, ERR_ANSWER}},
        {"editconfig_nack 512", {512}, {CTYPE_CONFIG_ERROR, 512}},
        {"editconfig_ack " + std::string(16384, 'x'), {0, std::string(16384, 'x')}, {CTYPE_CONFIG_ERROR, ERR_ANSWER}},
    };
    for (const auto& [answer, returned, message] : cases) {
        // Two answers, one for each way to edit.
        firmware.answer("editconfig", answer, 2);
        EXPECT_EQ(api->ask(api->ScannerOpenUI), returned);
        EXPECT_EQ(api->OpenUIAsync(false, nullptr, nullptr, nullptr), ERR_NOERROR);
        EXPECT_EQ(api->messages.take(), message);
    }

    // The scanner would refuse this command during the edit, so it waits for the end.
    ASSERT_EQ(api->OpenUIAsync(false, nullptr, nullptr, nullptr), ERR_NOERROR);
    // Runs on another thread because it waits for the end of the edit, and this thread has to call
    // CloseUI() to bring that end about.
    auto ready = std::async(std::launch::async, api->SetReady, 1);
    api->ProfileUI("one edit at a time");
    EXPECT_EQ(api->CloseUI(false, nullptr, nullptr, nullptr), ERR_NOERROR);
    EXPECT_EQ(ready.get(), ERR_NOERROR);
    EXPECT_EQ(api->messages.take(), Message{CTYPE_CONFIG_DONE});
    EXPECT_EQ(api->logged("assertion \"!gASyncEdit\" failed"), 1U);
}

TEST_F(Profiles, AreEditedInTheSettingsLibrary) {
    const auto folder = sandbox.install({"KesApi.dll", "KesUsb.dll"});
    load(folder);
    connect();
    // Only their addresses matter: three different pointers show which argument ends up where.
    char a = 0, b = 0, c = 0;
    EXPECT_EQ(api->OpenUIAsync(true, &a, &b, &c), ERR_KESUI_FUNC_MISS);
    EXPECT_EQ(api->CloseUI(true, &a, &b, &c), ERR_KESUI_FUNC_MISS);

    SettingsLibrary ui(folder);
    // Connecting again makes the library find the settings library that is now in the folder.
    connect();
    ui.result = 7;
    EXPECT_EQ(api->OpenUIAsync(true, &a, &b, &c), 7U);
    EXPECT_EQ(api->CloseUI(true, &a, &b, &c), 7U);
    // The application's three pointers are passed on with one more in front: the first pointer
    // again on opening, the value 1 on closing.
    EXPECT_THAT(ui.calls.all(), ElementsAre(SettingsLibrary::Call{true, {&a, &a, &b, &c}},
                                            SettingsLibrary::Call{false, {reinterpret_cast<void*>(1), &a, &b, &c}}));

    api->ProfileUI("158,()");
    EXPECT_EQ(api->messages.take(), (Message{CTYPE_CONFIG_DONE, 6, "158,()"}));
    api->ProfileUI(nullptr);
    // A null text still ends the edit, with a message that carries no text.
    EXPECT_EQ(api->messages.take(), Message{CTYPE_CONFIG_DONE});
    EXPECT_THAT(takeCommands(), IsEmpty());
}

} // namespace
} // namespace kestra::test
