#include "isis/common/image_dump.h"
#include "isis/shell/trace_names.h"
#include "isis/shell/tracer.h"
#include "platform/files.h"
#include "tests/isis/shell/probed_shell.h"

#include <gmock/gmock.h>

#include <sstream>
#include <thread>

namespace kestra::test {
namespace {

using namespace isis;
using testing::ElementsAre;

// The lines of the log after its banner.
std::vector<std::string> loggedLines() {
    std::istringstream log(driverLog());
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        EXPECT_TRUE(line.ends_with('\r'));
        if (!line.starts_with("++++"))
            lines.push_back(line.substr(0, line.size() - 1));
    }
    return lines;
}

// A tracer on a clock that the test sets.
struct TimedTrace {
    explicit TimedTrace(uint32_t flags) : log({.flags = LOG_ON | flags, .messageFilter = 1}, paths) {}

    void wait(int milliseconds) { now.microsecond += milliseconds * 1000; }

    // Comes 2 ms after the last message, and takes 3 ms and the time of the next driver.
    void message(uint32_t number, int forwardTime = 0) {
        wait(2);
        tracer.enter(number);
        tracer.TimerStart();
        wait(forwardTime);
        tracer.TimerStop();
        wait(3);
        tracer.TraceMessage({number});
    }

    const Sandbox sandbox;
    const DriverPaths paths{.logFile = "C:\\scratch\\isis.log"};
    platform::LocalTime now{.hour = 9, .minute = 8, .second = 7};
    DriverLog log;
    Tracer tracer{log, [this] { return now; }};
};

const std::string NDATA = "PIX_DRV_NDATA                                  .";
const std::string EPAGE = "PIX_DRV_EPAGE                                  .";

TEST(Tracer, FoldsARunOfEqualMessages) {
    TimedTrace trace(0);
    for (int i = 0; i < 50; ++i) {
        trace.message(PIX_DRV_NDATA, i == 10 ? 4 : 0);
        trace.message(PIX_CHOICE_GET_COUNT);
    }
    trace.message(PIX_DRV_EPAGE);
    trace.log.LogPrintf("other\r\n");
    trace.message(PIX_DRV_EPAGE);
    trace.message(PIX_DRV_NDATA, 1);
    trace.now = {}; // midnight
    trace.message(PIX_DRV_EPAGE);
    EXPECT_THAT(loggedLines(),
                ElementsAre("09:08:07.002 {  2ms}( 3ms) " + NDATA, "    50 times {345ms}(154{4}ms)",
                            "09:08:07.506 {  7ms}( 3ms) " + EPAGE, "other", "09:08:07.511               " + EPAGE,
                            "09:08:07.516 {  2ms}( 4{1}ms) " + NDATA, "00:00:00.002 {  0ms}( 0ms) " + EPAGE));
}

TEST(Tracer, ShowsEveryMessageAtTheHigherLevels) {
    const std::pair<uint32_t, std::vector<std::string>> cases[] = {
        {LOG_EVERY_MESSAGE, {"09:08:07.002 {  2ms}( 3ms) " + NDATA, "09:08:07.007 {  2ms}( 3ms) " + NDATA}},
        {LOG_ENTER_LEAVE,
         {"Enter 09:08:07.002 PIX_DRV_NDATA", "Leave 09:08:07.005 " + NDATA, "Enter 09:08:07.007 PIX_DRV_NDATA",
          "Leave 09:08:07.010 " + NDATA}},
    };
    for (const auto& [flag, lines] : cases) {
        TimedTrace trace(flag);
        for (const uint32_t message : {PIX_DRV_NDATA, PIX_DRV_NDATA, PIX_CHOICE_GET_COUNT})
            trace.message(message);
        EXPECT_EQ(loggedLines(), lines);
    }
}

TEST(MessageTrace, DecodesParametersAndReadsOutValuesOnlyAfterASuccess) {
    const int32_t number = -300;
    const uint32_t tag = TAG_WINDOW;
    const uint16_t type = TYPE_RATIONAL;
    const Rational rational{600, 2};
    const char unterminated[] = {'a', 'b'};
    const NextDriverEntry driver{nullptr, 0xA, nullptr, 0xB};
    const Param text = toParam("Text");
    constexpr Param WILD = 0x11;
    constexpr int32_t NOT_FOUND = Status::error(4502, 3).word();
    const std::string notFound = "Error: -4502 Tag not found.[-4502]";

    // As the service gets it, with the result's word.
    struct TracedCall {
        uint32_t message = 0;
        Param p1 = 0;
        Param p2 = 0;
        int32_t result = 0;
    };
    const struct {
        TracedCall call;
        const char* name;
        const char* arguments;
        std::string rest;
    } cases[] = {
        {{0x70999, 0xAB, 0xCD, 0x1F}, "Unknown Message 0999", "AB,CD", "1f"},
        {{PIX_DRV_PERMS}, "PIX_DRV_PERMS", "-NULL-", "."},
        {{PIX_DRV_SETNEXT, toParam(&driver)}, "PIX_DRV_SETNEXT", "=>[C:0 M:A D:0 H:B]", "."},
        {{PIX_DRV_GET_STRING, 0xEE6A0007, text}, "PIX_DRV_GET_STRING", "-4502 0007", "<=Text ."},
        {{PIX_DRV_GET_STRING, 0, WILD, NOT_FOUND}, "PIX_DRV_GET_STRING", "0 0000", notFound},
        {{PIX_DRV_DATA, 0x7FF0, 0xBEEF, 16}, "PIX_DRV_DATA", "0000 7FF0", "=>beef 10"},
        {{PIX_DRV_STACK}, "PIX_DRV_STACK", "0", "<=---- ."},
        {{PIX_DRV_SENDPARAMS, 0x1A, text}, "PIX_DRV_SENDPARAMS", "1a,'Text'", "."},
        {{PIX_TAG_GET_LONG, 0x70000, toParam(&tag)}, "PIX_PARAM_GET_TAG", "TAG_ALLTAGS[ 7]", "<=TAG_WINDOW ."},
        {{PIX_TAG_GET_LONG, 0x1234, WILD, NOT_FOUND}, "PIX_TAG_GET_LONG", "Unknown Tag 1234", notFound},
        {{PIX_CHOICE_GET_LONG, 0xFFFE0502, toParam(&number)}, "PIX_CHOICE_GET_LONG", "TAG_BRIGHTNESS_HIGH", "<=-300 ."},
        {{PIX_TAG_GET_TYPE, 0x8804, toParam(&type)}, "PIX_TAG_GET_TYPE", "TAG_PIXEL_PRIVATE_1", "<=RATIONAL ."},
        {{PIX_CHOICE_GET_COUNT, 1840, toParam(&type)}, "PIX_CHOICE_GET_COUNT", "TAG_USER41", "<=5 ."},
        {{PIX_TAG_GET_ASCII, 0x20500, toParam(unterminated)}, "PIX_TAG_GET_ASCII", "TAG_DITHER[ 2]", "=>'ab' ."},
        {{PIX_TAG_GET_ASCII, 0x90500, WILD, NOT_FOUND}, "PIX_TAG_GET_ASCII", "TAG_DITHER[ 9]", notFound},
        {{PIX_CHOICE_GET_ASCII, 0x500, WILD, NOT_FOUND}, "PIX_CHOICE_GET_ASCII", "TAG_DITHER", notFound},
        {{PIX_TAG_SET_ASCII, 0x500, text, NOT_FOUND}, "PIX_TAG_SET_ASCII", "TAG_DITHER", "=>'Text' " + notFound},
        {{PIX_TAG_SET_LONG, TAG_WINDOW, 0xFFFFFFFF}, "PIX_TAG_SET_LONG", "TAG_WINDOW", "=>-1 ."},
        {{PIX_TAG_SET_RATIONAL, 282, toParam(&rational)}, "PIX_TAG_SET_RATIONAL", "TAG_XRESOLUTION", "=>600/2 ."},
        {{PIX_TAG_SAVE_FILE, text}, "PIX_TAG_SAVE_FILE", "'Text','-NULL-'", "."},
        {{PIX_TAG_RESTORE_FILEEX, WILD, WILD}, "PIX_TAG_RESTORE_FILEEX", "11,11", "."},
        {{PIX_TAG_GET_LONG_MANY, 0x3069A, 0xC}, "PIX_TAG_GET_LONG_MANY", "TAG_WINDOW*3,C", "."},
        {{PIX_CHOICE_SET_LONG, 0xFFFD00AB, 5}, "PIX_CHOICE_SET_LONG", "(00ab)_STEP", "=>5 ."},
    };
    ProbedShell shell;
    ASSERT_EQ(shell.start(), 0);
    for (const auto& [call, name, arguments, rest] : cases) {
        EXPECT_EQ(shell.block->messageTrace(call.message, call.p1, call.p2, call.result),
                  platform::formatText("%-25s %-20s ", name, arguments) + rest);
    }

    const std::string longText(1000, 'x');
    EXPECT_EQ(std::strlen(shell.block->messageTrace(PIX_DRV_PERMS, toParam(longText.c_str()), 0, 0)), 255U);
}

TEST(MessageTrace, FiltersFrequentQueries) {
    EXPECT_EQ(MessageName(0x0411, 0), "PIX_CHOICE_GET_LONG");
    EXPECT_EQ(MessageName(0x0411, 1), "");
    EXPECT_EQ(MessageName(0x0314, 1), "PIX_TAG_GET_LENGTH");
    EXPECT_EQ(MessageName(0x0314, 2), "");
    EXPECT_EQ(MessageName(0x0520, 9), "PIX_DRV_SDRIVER");
}

TEST(DriverLog, TakesItsFlagsFromTheFile) {
    const std::pair<std::string, uint32_t> cases[] = {
        {"LogImages=1", 0},
        {"LogEnabled=1", 0xC0003},
        {"LogEnabled=2\nLogForward=0\nLogKesApiLevel=-1", 0x50001},
        {"LogEnabled=4\nLogSaveRestore=0\nLogKesApiLevel=0\nLogKesUsbLevel=2\nLogImages=1", 0x1A0003},
    };
    const Sandbox sandbox;
    for (size_t i = 0; const auto& [keys, flags] : cases) {
        const platform::IniFile ini(sandbox.makeFile(std::to_string(++i) + ".ini", "[DEBUG]\n" + keys));
        EXPECT_EQ(LogSettings::read(ini).flags, flags) << keys;
    }
}

TEST(DriverLog, ReplacesAnOldFileOnlyWhenOnAndTold) {
    const Sandbox sandbox;
    const DriverPaths paths{.logFile = platform::toText(sandbox.makeFile("isis.log", "old\r\n"))};
    DriverLog({.flags = 0, .append = false}, paths).LogPrintf("unseen");
    EXPECT_EQ(driverLog(), "old\r\n");
    DriverLog({.flags = LOG_ON}, paths).LogPrintf("new\r\n");
    EXPECT_THAT(loggedLines(), ElementsAre("old", "new"));
    DriverLog({.flags = LOG_ON, .append = false}, paths).LogPrintf("%5000d", 1);
    EXPECT_THAT(driverLog(), testing::StartsWith("++++++++++++++++++++++++ 2"));
    EXPECT_THAT(driverLog(), testing::EndsWith("++\r\n" + std::string(3199, ' ')));
}

TEST(DriverLog, KeepsTheLinesOfSeveralThreadsWhole) {
    TimedTrace trace(0);
    const std::string line(3000, 'x');
    const auto write = [&] {
        for (int i = 0; i < 20; ++i)
            trace.log.LogPrintf("%s\r\n", line.c_str());
    };
    std::thread other(write);
    write();
    other.join();
    EXPECT_EQ(loggedLines(), std::vector(40, line));
}

#ifndef _WIN32
TEST(DriverLog, FallsBackOnTheDebugger) {
    for (const auto& [file, shown] : {std::pair{"", "text\r\n"}, {"/", "KesZ31Isis: Unable to write to logfile\r\n"}}) {
        const DriverPaths paths{.logFile = file};
        testing::internal::CaptureStderr();
        DriverLog({.flags = LOG_ON}, paths).LogPrintf("text\r\n");
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::EndsWith(shown));
    }
}
#endif

TEST(ImageDump, NamesTheFileAfterSheetSideStreamAndFormat) {
    const Sandbox sandbox;
    const uint8_t bytes[] = {'a', '\n', 'b'};
    const std::pair<DumpedImage, const char*> cases[] = {
        {{5'000'000'000, false, 24, 6, bytes}, "IMG_5000000000-FC.JPG"},
        {{7, true, 8, 5, bytes}, "IMG_7-BG.TIF"},
        {{7, true, 1, 0, bytes}, "IMG_7-BB.BMP"},
        {{UINT64_MAX, false, 4, 9, bytes}, "IMG_-1-FB.IMG"},
    };
    for (const auto& [image, name] : cases) {
        DumpPageImage("C:\\scratch\\", image);
        EXPECT_EQ(platform::readFile(sandbox.scratch() / name), "a\nb") << name;
    }
}

} // namespace
} // namespace kestra::test
