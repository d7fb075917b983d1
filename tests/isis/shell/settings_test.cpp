/*
 * Checks which files and folders the driver settles on, how ini values are read and written back,
 * and how settings are bounded and overridden. The path and DriverIni tests call the code
 * directly, inside a Sandbox and with fixed paths and a fixed date. The Settings tests need a
 * ProbedShell that has been started, because its block is set only when the shell calls the
 * bridge's init. Values that must be there at set-up are therefore written to the ini before
 * start().
 */
#include "isis/common/settings.h"

#include "isis/shell/driver_ini.h"
#include "platform/files.h"
#include "tests/isis/shell/probed_shell.h"

#include <gmock/gmock.h>

namespace kestra::test {
namespace {

using namespace isis;
using platform::toPath;

constexpr const char* OVERRIDES = "KesUsb3_ISIS_SHELL_TESTS_OVERRIDES";

// The day comes first in file names, so this date becomes 05032024. The odd blanks in the
// program's name matter too: its ini section is KesUsb3_CAPTURE_IT_NOW_OVERRIDES, with a double
// blank turned into one underscore and the last blank dropped.
DriverPaths setUpPaths() {
    return SetupPaths(toPath("C:\\scratch\\driver\\KesUsb3.pxn"), toPath("C:\\Apps\\Capture  it now .exe"),
                      {.year = 2024, .month = 3, .day = 5});
}

TEST(DriverPaths, FollowTheRedirectThenTheCommonFolderThenTheDriver) {
    const struct {
        const char* redirect;
        bool commonFolderBlocked;
        std::string iniFolder;
        std::string logFolder;
    } cases[] = {
        {"C:\\scratch\\own", false, "C:\\scratch\\own\\", "C:\\scratch\\own\\"},
        {"C:\\scratch\\missing", false, "C:\\ProgramData\\Kestra\\KesIsis\\", "C:\\ProgramData\\Kestra\\Logfiles\\"},
        {"", true, "C:\\scratch\\driver\\", "C:\\scratch\\driver\\"},
    };
    // A redirect counts only if its folder exists: "own" is created and used, "missing" is not and
    // gives way to the common folder. In the last row a plain file occupies the common folder's
    // name, which leaves the driver's own folder.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.iniFolder);
        const Sandbox sandbox;
        sandbox.makeFolder("own");
        sandbox.makeFile("driver\\KesUsb3.$$$", std::string("[KesUsb3]\r\nIniPath=") + row.redirect);
        if (row.commonFolderBlocked)
            sandbox.makeFile("C:\\ProgramData\\Kestra", "a file in the folder's place");

        const DriverPaths paths = setUpPaths();
        EXPECT_EQ(toPath(paths.iniFile), toPath(row.iniFolder + "KesUsb3.ini"));
        EXPECT_EQ(toPath(paths.libraryFolders[0]), toPath(row.iniFolder));
        EXPECT_EQ(toPath(paths.setscanIniFile), toPath(row.iniFolder + "setscan.ini"));
        EXPECT_EQ(toPath(paths.logFile), toPath(row.logFolder + "KesUsb3_05032024.log"));
        // The log folder that was chosen is also written back to the ini file.
        EXPECT_EQ(platform::IniFile(toPath(paths.iniFile)).text("PATH", "LogPath"), paths.logFolder);
    }
}

TEST(DriverPaths, NameTheLogFile) {
    // One placeholder is filled in, and a small %d goes before a capital %D: the first row keeps
    // its %D and its second %d. A full path ignores LogPath, and a name that starts with ".\"
    // gives no log file.
    const std::pair<const char*, const char*> cases[] = {
        {"trace_%D_%d_%d.log", "C:\\logs\\trace_%D_05032024_%d.log"},
        {"isis\\%D.log", "C:\\logs\\isis\\05032024.log"},
        {"D:\\isis.log", "D:\\isis.log"},
        {".\\isis.log", ""},
    };
    const Sandbox sandbox;
    driverIni().write("PATH", "LogPath", "C:\\logs");
    for (const auto& [name, file] : cases) {
        driverIni().write("DEBUG", "Logfilename", name);
        EXPECT_EQ(setUpPaths().logFile, file);
        // The ini keeps the pattern and not the dated name, or the next day would reuse the old
        // date.
        EXPECT_EQ(driverIni().text("DEBUG", "Logfilename"), name);
    }
}

TEST(DriverPaths, TakeTheFirstSetscanIniAndRememberIt) {
    using enum platform::KnownFolder;
    const Sandbox sandbox;
    const auto makeSetscan = [&](platform::KnownFolder folder) {
        return sandbox.makeFile(platform::toText(platform::knownFolder(folder)) + "\\ISIS Drivers\\setscan.ini", "");
    };
    makeSetscan(ProgramData);
    const auto roaming = makeSetscan(RoamingAppData);
    EXPECT_EQ(toPath(setUpPaths().setscanIniFile), roaming);
    // A file that turns up later must not displace the choice already remembered.
    makeSetscan(LocalAppData);
    EXPECT_EQ(toPath(setUpPaths().setscanIniFile), roaming);
}

TEST(DriverIni, ReadsWritesAndDeletesInBothSections) {
    constexpr const char* HOST = "KesUsb3_CAPTURE_IT_NOW_OVERRIDES";
    const Sandbox sandbox;
    const DriverIni ini(setUpPaths());
    const auto text = [&](std::string value, IniMode mode) {
        // The string's size is the buffer's size, so eight characters hold seven and the
        // terminator. That is why the long value below comes back as "longer ".
        value.resize(8);
        ini.IniString("Key", value, mode);
        return std::string(value.c_str());
    };

    // ReadOnly returns the default without storing it. Read stores "second" because the key is
    // still missing, so the third call finds that and ignores its own default.
    EXPECT_EQ(text("first", IniMode::ReadOnly), "first");
    EXPECT_EQ(text("second", IniMode::Read), "second");
    EXPECT_EQ(text("third", IniMode::Read), "second");
    ini.file().write(HOST, "Key", "longer than the buffer");
    EXPECT_EQ(text("", IniMode::Read), "longer ");
    EXPECT_EQ(ini.file().text("KesUsb3", "Key"), "second");

    int32_t number = -7;
    ini.IniInt("Key", number, IniMode::WriteOverride);
    // The increment happens before the call, so the override section holds -7 and the common one
    // -6, which join to "-7-6".
    ini.IniInt("Key", ++number, IniMode::Write);
    EXPECT_EQ(ini.file().text(HOST, "Key") + ini.file().text("KesUsb3", "Key"), "-7-6");
    ini.IniInt("Key", number, IniMode::Delete);
    // The default comes back only if Delete removed the key from both sections.
    EXPECT_EQ(text("gone", IniMode::ReadOnly), "gone");
}

TEST(Settings, AreAllListedInTheFileAfterTheFirstUse) {
    ProbedShell shell;
    // Both keys written here must be gone after ReadSettings, while LogKesApiLevel=1 must be
    // there.
    driverIni().write("DEBUG", "LogKesApi", "1");
    setDriverSetting("UI_Select", "1");
    ASSERT_EQ(shell.start(), 0);
    ReadSettings(*shell.block);

    const std::string content = platform::readFile(toPath(shell.block->driverIniPath)).value();
    // The line breaks on both sides make each entry match a whole line and not the tail of a
    // longer key.
    for (const std::string line : {"Logfilename=KesUsb3_%D.log", "LogEnabled=0", "LogFileAppend=1", "LogKesApiLevel=1",
                                   "Language=0", "DefaultPageSize=12", "MemoryMargin_MB=500", "Scan_Timeout=30",
                                   "Ignore_PIX_TAG_RESTORE_FILExx_Error=1", "EndorserMapping=FRONT,BACK"})
        EXPECT_THAT(content, testing::HasSubstr('\n' + line + "\r\n"));
    EXPECT_THAT(content, testing::HasSubstr(OVERRIDES + std::string("]\r\nPut special <KesUsb3> section values here")));
    for (const char* absent : {"FilterMSG", "LogKesApi=", "UI_Select"})
        EXPECT_THAT(content, testing::Not(testing::HasSubstr(absent)));
    EXPECT_TRUE(std::filesystem::is_empty(toPath(shell.block->logFolder)));
}

TEST(Settings, AreBoundedAndOverriddenPerHost) {
    ProbedShell shell;
    driverIni().write(OVERRIDES, "Language", "7");
    ASSERT_EQ(shell.start(), 0);
    // The language 7 from the host's section is in force here, and it brings A4 as the default
    // page size.
    EXPECT_EQ(ReadSettings(*shell.block).defaultPageSize, PAGE_SIZE_A4);

    const struct {
        const char* key;
        int32_t Settings::*member;
        const char* written;
        int32_t used;
    } cases[] = {
        {"MaxBuffers", &Settings::maxBuffers, "25", 10},
        {"MaxBuffers", &Settings::maxBuffers, "2", 4},
        {"KesApiImageQueue", &Settings::kesApiImageQueue, "1000", 512},
        {"KesApiImageQueue", &Settings::kesApiImageQueue, "-5", 0},
        {"MemoryMargin_MB", &Settings::memoryMarginMB, "50", 100},
        {"MultiStreamWinMax", &Settings::multiStreamWinMax, "0", 1},
    };
    // Values out of range move to the nearest bound: MaxBuffers stays within 4 to 10, so 25
    // becomes 10 and 2 becomes 4.
    for (const auto& row : cases) {
        setDriverSetting(row.key, row.written);
        EXPECT_EQ(ReadSettings(*shell.block).*row.member, row.used) << row.key;
    }

    driverIni().write(OVERRIDES, "Scan_Timeout", "5");
    // The override of 5 seconds is 50 tenths, and reading it must leave the common section's 30
    // alone.
    EXPECT_EQ(ReadSettings(*shell.block).scanTimeoutTenths(), 50);
    EXPECT_EQ(driverIni().text("KesUsb3", "Scan_Timeout"), "30");

    // With nowhere to write them back, the defaults still do not drift.
    std::filesystem::remove_all(driverIni().path().parent_path());
    ReadSettings(*shell.block);
    // The override went with the folder, so the default of 30 seconds gives 300 tenths. The second
    // read would show a default that the first had changed in memory.
    EXPECT_EQ(ReadSettings(*shell.block).scanTimeoutTenths(), 300);
}

} // namespace
} // namespace kestra::test
