#include "isis/bridge/context.h"

#include "isis/bridge/scan/scanner_link.h"
#include "profile/profile_data.h"
#include "tests/isis/bridge/shell_stand_in.h"

#include <gmock/gmock.h>

namespace kestra::isis {
namespace {

using namespace testing;

class Log : public Test {
protected:
    // Without the time.
    std::string nextLine() { return shell.lines.take().substr(std::size("00:00:00.000")); }

    // Has to come before the context, which is built on its block.
    ShellStandIn shell;
    Context context{shell.block};
};

TEST_F(Log, ALineShowsTheStatesAndEndsOnce) {
    // Even an empty text gives a line. One without a line end gets "\r\n", while a text that has
    // its own "\n" gets no second.
    context.log("%s", "");
    EXPECT_EQ(nextLine(), "[Oiw] \r\n");

    context.state.scannerState = KES_STATE_SCANNING;
    context.state.scanStatus = SCAN_ENDED;
    context.log("%d%%\n", 100);
    EXPECT_EQ(nextLine(), "[Sdw] 100%\n");

    context.state.scannerState = 3;
    context.state.scanStatus = -ERR_NOT_CONNECTED;
    context.state.scannerSideProfile = true;
    context.log("text");
    EXPECT_EQ(nextLine(), "[?eo] text\r\n");

    // A text that is too long is cut to 2047 characters in all, prefix and line end included.
    context.log.untimed("%3000s", "");
    EXPECT_THAT(shell.lines.take(), AllOf(StartsWith("++  "), EndsWith(" \r\n"), SizeIs(2047)));
}

TEST_F(Log, TheApisKeepAliveTrafficIsLeftOutBelowLevelTwo) {
    const ScannerLink link(context);
    // Level 1 leaves out the pong and level 2 keeps it, which makes three lines. "100%s" has to
    // come out unchanged: a message is text, never a format.
    for (const uint32_t level : {1, 2}) {
        shell.block.apiLogLevel = level;
        link.KesLogCB("Command Out: pong");
        link.KesLogCB("100%s");
    }
    EXPECT_THAT(shell.lines.all(), ElementsAre(EndsWith("]   100%s\r\n"), HasSubstr("pong"), HasSubstr("100%s")));
}

TEST_F(Log, AProfileIsWrittenRecordByRecord) {
    ProfileData profile;
    profile.counter[2].name = "third";
    ensureOwnSchemaVersion();
    context.log.LogProfileText(writeProfile(profile));

    const std::vector<std::string> lines = shell.lines.all();
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines.front(), "++  Profile                   158,(\"undefined\",\r\n");
    EXPECT_EQ(lines[4], "++  Resolution                    (-42),\r\n");
    EXPECT_THAT(lines[22], AllOf(HasSubstr("Counter 2"), HasSubstr("third")));

    shell.lines.clear();
    // Brackets that are never closed must not make the last line grow without bound.
    context.log.LogProfileText(std::string(5000, '('));
    EXPECT_THAT(shell.lines.all().back(), AllOf(HasSubstr("Interfacing"), SizeIs(Lt(1100))));
}

} // namespace
} // namespace kestra::isis
