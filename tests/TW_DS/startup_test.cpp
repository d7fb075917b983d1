// config.ini and the log file.
#include "TW_DS/configuration.h"
#include "TW_DS/daily_log.h"
#include "tests/TW_DS/source_fixture.h"

#include <gmock/gmock.h>

#include <set>

namespace kestra::test {

using namespace kestra::twain;
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using Startup = SourceFixture;

// Each odd value shows one rule. Spaces around a key and its value are dropped, so " apilevel = 2
// " reads 2, and "14 days" still yields 14, whereas "3x" leaves usblevel at 0. The case of a
// switch value matters: ConvertZ16=on is true, but ConvertZ14Z15=On stays false.
// LastProfileHandling=1 is not taken either and reads 0.
TEST(Configuration, ReadsEveryKeyAndKeepsTheDefaultOfOneThatIsWrong) {
    const auto read = Configuration::parse(
        "; comment\r\n[Logging]\r\n# comment\r\n apilevel = 2 \r\nusblevel=3x\r\nFileName=D:\\a.log\r\nDailyLog=14 "
        "days\r\n"
        "[General]\r\napiqueue=0\r\n[Compatibility]\r\nprofilehandling=2\r\nLastProfileHandling=1\r\n"
        "DuplexEnabledControlsCameraSide=on\r\nConvertZ14Z15=On\r\nConvertZ16=on\r\nxfercountsemantics=5\r\n"
        "xfermechdefaultsemantics=1\r\n[GUI]\r\nlocal=on");
    ASSERT_TRUE(read);
    EXPECT_EQ(std::tuple(read->apilevel, read->usblevel, read->fileName, read->dailyLog, read->apiqueue),
              std::tuple(2, 0, "D:\\a.log", 14, 0));
    EXPECT_EQ(std::tuple(read->profilehandling, read->lastprofilehandling, read->xfercountsemantics,
                         read->xfermechdefaultsemantics),
              std::tuple(2, 0, 5, 1));
    EXPECT_EQ(
        std::tuple(read->duplexEnabledControlsCameraSide, read->convertZ14Z15, read->convertZ16, read->localGui()),
        std::tuple(true, false, true, true));
    // The text has no level key, so this is the threshold of the default level. A level that is
    // given but empty yields Info instead, as the next test shows.
    EXPECT_EQ(read->logThreshold(), Severity::Error);

    // Text without a section, or with a header that lacks its closing bracket, yields no
    // configuration at all rather than one full of defaults.
    EXPECT_FALSE(Configuration::parse("; nothing\n"));
    EXPECT_FALSE(Configuration::parse("[Logging\nlevel=info\n"));
}

TEST(Configuration, KnowsTheLevelsByNameAndNumber) {
    // Case matters here too: "Trace" gives Info, as the empty level does, and not Severity::Trace.
    // The number 5 and the name "none" give no threshold.
    const std::pair<const char*, std::optional<Severity>> levels[] = {
        {"0", Severity::Trace},   {"debug", Severity::Debug}, {"Trace", Severity::Info}, {"", Severity::Info},
        {"3", Severity::Warning}, {"error", Severity::Error}, {"5", std::nullopt},       {"none", std::nullopt}};
    for (const auto& [level, threshold] : levels)
        EXPECT_EQ(Configuration{.level = level}.logThreshold(), threshold) << level;
}

TEST(DailyLog, RemovesOnlyItsOwnOldFiles) {
    const Sandbox sandbox;
    // With one day to keep and 3 March as today, the file of 1 March stays while that of 28
    // February, three days old, goes. A date in the future stays too. The other names lack the
    // exact form of stem, date and extension; an unpadded date or an impossible one, such as 30
    // February, does not count as a date.
    const std::set<std::string> kept = {"KesU3_2023-03-01.log", "KesU3_2023-03-09.log",      "KesU3_2023-3-1.log",
                                        "KesU3_old.log",        "KesU3_2020-01-01.keep.log", "KesU3_abcd-ef-gh.log",
                                        "KesU3_2020-02-30.log", "Other_2020-01-01.log",      "KesU3_2020-01-01.txt"};
    for (const std::string& name : kept)
        sandbox.makeFile(name, "");
    const auto old = sandbox.makeFile("KesU3_2023-02-28.log", "");

    // No such file is created: the path only supplies the folder, stem and extension from which
    // the dated names are built and recognised.
    const auto file = sandbox.scratch() / "KesU3.log";
    const platform::LocalTime now{2023, 3, 3, 10};
    EXPECT_EQ(dailyLogFile(file, now), sandbox.scratch() / "KesU3_2023-03-03.log");
    EXPECT_EQ(removeOldLogFiles(file, 1, now), std::vector{"Removed log file: " + platform::toText(old)});

    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.scratch()))
        left.insert(platform::toText(entry.path().filename()));
    EXPECT_EQ(left, kept);
}

TEST_F(Startup, WritesNoLogUnlessConfiguredTo) {
    // An empty file, logging switched off, and text that cannot be parsed. An apilevel of 1 does
    // not bring the log back while level is off.
    for (const char* ini : {"", "[Logging]\nlevel=off\napilevel=1\n", "not INI"}) {
        configure(ini);
        open();
        // The configuration is read once per loading, so each round needs a fresh one.
        host.unload();
    }
    // Looks for the folder rather than the file, so that creating the folder too early fails as
    // well.
    EXPECT_FALSE(std::filesystem::exists(platform::toPath("C:/ProgramData/Kestra/Logfiles")));
}

TEST_F(Startup, AppendsToTheLogWhatTheLevelsAskFor) {
    configure("[Logging]\nlevel=error\napilevel=1\n");
    open();
    host.unload();
    const std::string first = logText();
    // The two levels work separately: apilevel=1 lets debug lines of the scanner API through,
    // although level=error holds back "Loading DLL.", which is a warning. The 2 after the line
    // break is the first digit of the next line's year.
    EXPECT_THAT(first,
                AllOf(HasSubstr("   debug: [KesAPI] Command Out: \"getconfig\"\n2"), Not(HasSubstr("Loading DLL."))));

    configure("[Logging]\nlevel=info\n");
    open();
    TW_EVENT event{};
    control(DAT_EVENT, MSG_PROCESSEVENT, &event);
    host.unload();
    // Must hold before the cut below, as substr throws when the log is shorter than its first
    // part.
    ASSERT_TRUE(logText().starts_with(first));
    const std::string second = logText().substr(first.size());

    // Digits become zeros, so that the time stamp can be compared by its form: eight digits of
    // date, then the time down to microseconds.
    std::string shape = second.substr(0, second.find('\n'));
    std::ranges::replace_if(
        shape, [](char letter) { return letter >= '0' && letter <= '9'; }, '0');
    EXPECT_EQ(shape, "00000000 00:00:00.000000 warning: Loading DLL.");
    EXPECT_THAT(second,
                AllOf(HasSubstr("    info: --> DG_CONTROL / DAT_IDENTITY / MSG_OPENDS\n"),
                      HasSubstr("info: Supported: 20000003\n"), HasSubstr("info: Dual Input Hopper    1\n"),
                      HasSubstr("info: Stage increased to TWST_DSOPEN\n"), HasSubstr("warning: unloading DLL.\n"),
                      Not(HasSubstr("MSG_PROCESSEVENT")), Not(HasSubstr("[KesAPI]"))));
}

TEST_F(Startup, KeepsADailyLogWhereItIsTold) {
    configure("[Logging]\nlevel=warning\nFileName=%PROGRAMDATA%\\Kestra\\scan.txt\nDailyLog=7\n");
    // Dated far beyond the seven days, so opening the source must remove it. Its name follows
    // FileName, with the stem "scan" and the extension ".txt".
    const auto old = sandbox.makeFile("C:/ProgramData/Kestra/scan_2020-01-01.txt", "");
    open();
    EXPECT_FALSE(std::filesystem::exists(old));

    // The new log carries the current date, so it is found by its prefix, where the 2 begins the
    // year. It is read while the source is still loaded, so the lines must have reached the file
    // by then.
    std::string logs;
    for (const auto& entry : std::filesystem::directory_iterator(old.parent_path())) {
        if (platform::toText(entry.path().filename()).starts_with("scan_2"))
            logs += platform::readTextFile(entry.path()).value_or("");
    }
    EXPECT_THAT(logs, AllOf(HasSubstr("warning: Removed log file: "), HasSubstr("warning:  DailyLog is 7\n")));
}

} // namespace
} // namespace kestra::test
