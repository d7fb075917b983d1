/*
 * Drives the real shell from the host's side while a probe answers in the bridge's place, and
 * compares what the host gets with what the probe saw. Set-up happens in start(), so log switches,
 * ini values and the probe's acceptance are arranged before it. The probe's list of calls shows
 * which messages got through and when the bridge was ended, and the driver log shows the rest.
 */
#include "platform/files.h"
#include "tests/isis/shell/probed_shell.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace kestra::test {
namespace {

using namespace isis;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(Shell, PassesMessagesOnUnchangedUntilTheLastUseEnds) {
    ProbedShell shell;
    enableDriverLog();
    ASSERT_EQ(shell.start(), 0);
    EXPECT_EQ(shell.block->version, 3U);
    EXPECT_STREQ(shell.block->driverName, "KesUsb3");

    // The difference of the parameters makes the answer depend on both and on their order, and
    // lets each send below pick its own result.
    shell.answer = [](uint32_t, Param p1, Param p2) { return Status::fromWord(static_cast<int32_t>(p1 - p2)); };
    EXPECT_EQ(shell.host.send(0x10999, 8, 7), 1) << "1 ends the driver only as the answer to PIX_DRV_EDRIVER";
    EXPECT_EQ(shell.host.send(PIX_DRV_EDRIVER, 0, 0), 0);
    EXPECT_EQ(shell.host.send(PIX_DRV_EDRIVER, 0, 5), -5);
    EXPECT_TRUE(shell.bridgeIsLoaded());

    // This shows up as the last number in the closing log line, "(0+1)", so it must be set before
    // the bridge ends.
    shell.block->counters[3] = 1;
    // The low half still names PIX_DRV_EDRIVER, so the probe's answer of 1 ends the driver, and
    // the host receives 0 in its place.
    EXPECT_EQ(shell.host.send(0x10000 | PIX_DRV_EDRIVER, 1, 0), 0);
    EXPECT_FALSE(shell.bridgeIsLoaded());
    EXPECT_EQ(shell.host.send(PIX_DRV_LOADED), -4428);
    shell.host.unload();
    // The refused PIX_DRV_LOADED is not in the list, and DeInit is there once although the host
    // unloaded the shell afterwards. 67993 is 0x10999, passed on with its high bits.
    EXPECT_THAT(shell.calls, ElementsAre("Init", "257", "67993", "1328", "1328", "66864", "DeInit"));
    EXPECT_THAT(driverLog(), HasSubstr("\r\n" + std::string(65, '+') + "\r\n"));
    EXPECT_THAT(driverLog(), HasSubstr("last words\r\n++++++++++++++++++++++++ EXIT: KesUsb3 "));
    EXPECT_THAT(driverLog(), testing::EndsWith(" ++(0+0)++(0+1)++++++\r\n"));
}

TEST(Shell, KeepsTheBridgeUntilTheOutermostCallReturns) {
    ProbedShell shell;
    ASSERT_EQ(shell.start(), 0);
    shell.answer = [&](uint32_t message, Param, Param) {
        if (message == PIX_DRV_EDRIVER)
            return LAST_USE_ENDED;
        // The host closes the driver from inside a message. The bridge's code is still on the call
        // stack, so it has to stay loaded until this answer has gone back through it, though new
        // messages are refused at once.
        EXPECT_EQ(shell.host.close(), 0);
        EXPECT_EQ(shell.host.send(PIX_DRV_STACK), -4428);
        EXPECT_TRUE(shell.bridgeIsLoaded());
        return Status::value(7);
    };
    EXPECT_EQ(shell.host.send(PIX_DRV_SPAGE), 7);
    EXPECT_THAT(shell.calls, ElementsAre("Init", "257", "1314", "1328", "DeInit"));
    EXPECT_FALSE(shell.bridgeIsLoaded());
}

TEST(Shell, EndsTheBridgeWhenItIsFreedInUse) {
    ProbedShell shell;
    enableDriverLog();
    ASSERT_EQ(shell.start(), 0);
    // No closing message was sent, so unloading the shell has to end the bridge by itself, while
    // the log can still take its last words.
    shell.host.unload();
    EXPECT_THAT(driverLog(), HasSubstr("last words"));
    EXPECT_FALSE(shell.bridgeIsLoaded());
    EXPECT_FALSE(platform::Module::loaded("KesUsb3.pxn"));
}

TEST(Shell, NeverRetriesAFailedSetUp) {
    // The first library lacks the bridge's exports, so nothing is called. Once Init has been
    // called, DeInit follows even if the block was turned down.
    const struct {
        const char* bridge;
        bool acceptsBlock;
        int outcome;
        std::vector<std::string> calls;
        const char* logged;
    } cases[] = {
        {"GermanProbe.dll", true, -4428, {}, "EXIT"},
        {"BridgeProbe.dll", false, -4428, {"Init", "DeInit"}, "EXIT"},
        {"OldBridgeProbe.dll", true, -4423, {"Init", "DeInit"}, "No language resource found (1008 expected)\r\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.bridge);
        ProbedShell shell(row.bridge);
        enableDriverLog();
        shell.acceptsBlock = row.acceptsBlock;
        EXPECT_EQ(shell.start(), row.outcome);
        EXPECT_FALSE(shell.bridgeIsLoaded());
        // Later messages get -4428 whatever the first one returned, and the unchanged list of
        // calls shows that Init was not tried again.
        EXPECT_EQ(shell.host.send(PIX_DRV_CONFIGURE), -4428);
        EXPECT_EQ(shell.calls, row.calls);
        EXPECT_THAT(driverLog(), HasSubstr(row.logged));
    }
}

TEST(Shell, SearchesItsFoldersInOrderForALoadableLibrary) {
    ProbedShell shell;
    enableDriverLog();
    driverIni().write("PATH", "LibPath", "C:\\scratch\\lib");
    ASSERT_EQ(shell.start(), 0);

    // Listed in the order of the search: LibPath, the driver's folder, then the folder under
    // Windows.
    const std::filesystem::path files[] = {shell.sandbox.makeFolder("lib") / "Wanted.dll", shell.folder / "Wanted.dll",
                                           shell.sandbox.makeFolder("C:\\windows\\twain_32\\Kestra") / "Wanted.dll"};
    for (const auto& file : files)
        std::filesystem::copy_file(binaryFolder() / "GermanProbe.dll", file);
    // Each round loads the file that comes first, frees it at once and damages it. The next round
    // must then pass over the damaged file and go on to the next folder.
    for (const auto& file : files) {
        char path[PATH_SIZE] = {};
        EXPECT_TRUE(platform::Module(shell.block->loadLibrary("Wanted", ".dll", path, 1)));
        EXPECT_TRUE(std::filesystem::equivalent(platform::toPath(path), file)) << path;
        platform::writeFile(file, "damaged");
    }
    EXPECT_TRUE(platform::Module(shell.block->loadLibrary("GermanProbe.dll", nullptr, nullptr, 1))) << "by its name";
    // With 0 as the last argument a failure is not logged as fatal. This is checked before the
    // call with 1, because the log keeps growing.
    EXPECT_FALSE(shell.block->loadLibrary("Wanted.dll", nullptr, nullptr, 0));
    EXPECT_THAT(driverLog(), Not(HasSubstr("FATAL")));
    EXPECT_FALSE(shell.block->loadLibrary("Wanted.dll", nullptr, nullptr, 1));
    EXPECT_THAT(driverLog(), testing::EndsWith("*** FATAL: Wanted.dll not loaded ***\r\n"));
#ifdef _WIN32
    EXPECT_THAT(driverLog(), ContainsRegex("KesScn.dll FileVersion: 1.0.0.9 .\\d\\.\\w\\w\\w\\.\\d\\d\\d\\d \r\n"));
    // 193 is the Windows error for a file that is not a valid program image.
    EXPECT_THAT(driverLog(), ContainsRegex("lib\\\\Wanted.dll  .* \\(193\\) '.+'\r\n"));
#else
    EXPECT_THAT(driverLog(), ContainsRegex("KesScn.dll  [ 1-3][0-9]\\.[A-Z][a-z]{2}\\.[0-9]{4} \r\n"));
#endif
}

#ifndef _WIN32
TEST(ShellDeathTest, RefusesCallsWhileTheProcessExits) {
    const auto callAtExit = [] {
        static IsisHost* host;
        // Registered before the shell is loaded, so that it runs after the shell has been told.
        std::atexit([] { std::_Exit(host->send(PIX_DRV_LOADED) == -4519 ? 0 : 1); });
        host = new IsisHost;
        // Exit code 2 would remain if the handler did not run. The handler replaces it with 0 on
        // the expected refusal and 1 otherwise, and the host is not deleted, so the shell is still
        // there to be called.
        std::exit(2);
    };
    EXPECT_EXIT(callAtExit(), testing::ExitedWithCode(0), "KesZ31.PXN: FUNCTION CALL AFTER PROCESS DETACH");
}
#endif

} // namespace
} // namespace kestra::test
