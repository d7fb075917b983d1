// The library's core, built into the test so that a round can be short. It still runs on the real transport.
#include "api/library.h"
#include "tests/api/api_test.h"

#include <future>

namespace kestra::test {
namespace {

using api::Channel;
using platform::SharedBuffer;

class Timeouts : public testing::Test {
protected:
    Timeouts() {
        ensureOwnSchemaVersion();
        // Has to be set before connecting, because data can arrive from then on and the entry
        // points reach the library only through this pointer.
        current = &library;
        connect();
    }

    void connect() {
        // Connecting needs real answers, so the long round is restored even if the test had
        // shortened it.
        timing.round = PATIENCE;
        ASSERT_EQ(library.ScannerConnect("test", KES_SCHEMA_CURRENT, KES_SCHEMA_OLDEST), ERR_NOERROR);
    }

    // Only for commands that get no answer, or have no limit.
    void shortenRounds() { timing.round = std::chrono::milliseconds(20); }

    // Returns once the scanner has the command, which then stays unanswered. The test must end the
    // request by disconnecting or unplugging, because the future waits for its thread when it is
    // destroyed.
    std::future<uint32_t> stopOnAnotherThread() {
        firmware.withhold("pause");
        auto result =
            std::async(std::launch::async, [&] { return library.channel.request("pause", Channel::Limit::None).code; });
        EXPECT_TRUE(firmware.waitForCommand("pause"));
        return result;
    }

    void expectNextConnectionScans() {
        // Static because the callback is a plain function pointer and cannot capture anything.
        static Recorder<SharedBuffer> images;
        library.callbacks.setImage([](ImageInfo_t* info, unsigned char* image) {
            // Takes ownership of the header only to free it at once; the image is kept in the
            // recorder.
            SharedBuffer::adopt(info);
            images.add(SharedBuffer::adopt(image));
        });
        connect();
        firmware.loadPaper(1);
        ASSERT_EQ(library.channel.request("ready").code, ERR_NOERROR);
        ASSERT_EQ(library.channel.request("start").code, ERR_NOERROR);
        // One sheet gives two images, and both must have content.
        EXPECT_TRUE(images.take() && images.take());
    }

    static inline api::Library* current = nullptr;
    // Plain functions without a context argument, so they find the library through the static
    // pointer. Both take ownership of the blocks they receive.
    static constexpr api::Library::EntryPoints ENTRY_POINTS{
        [](void* info, void* image, uint32_t count, uint32_t, int32_t) {
            current->DataInCBImg(SharedBuffer::adopt(info), SharedBuffer::adopt(image, count));
            return 0;
        },
        [](void*, void* data, uint32_t count, uint32_t type, int32_t error) {
            current->DataInCBCmd(SharedBuffer::adopt(data, count), type, error);
            return 0;
        },
    };

    // The order of the members matters: the library comes last, so it is built when the sandbox,
    // scanner and timing exist and is destroyed before them.
    const Sandbox sandbox;
    const SimulatedScanner scanner;
    simulator::FirmwareControl& firmware = scanner.firmware();
    api::Timing timing;
    api::Library library{api::LibraryPaths::read(binaryFolder()), ENTRY_POINTS, timing};
};

TEST_F(Timeouts, ALateAnswerDoesNotEndTheNextCommand) {
    shortenRounds();
    firmware.ignore("ready");
    EXPECT_EQ(library.channel.request("ready").code, ERR_TIMEOUT);

    timing.round = PATIENCE;
    // The simulator stays silent so that the test can give the answers itself, the late one first.
    firmware.ignore("start");
    auto started = std::async(std::launch::async, [&] { return library.channel.request("start").code; });
    ASSERT_TRUE(firmware.waitForCommand("start"));
    firmware.sendText("ready_ack");
    firmware.sendText("start_nack 502");
    // If the late ready_ack had been taken for the answer to start, this would be a success. Only
    // start_nack 502 may end the command.
    EXPECT_EQ(started.get(), ERR_SCANNER_NOTREADY);
}

TEST_F(Timeouts, ABrakeOrContinueThatTakesEffectLateIsTakenBack) {
    // Lets a command run into the time limit and take effect afterwards. The long round is back
    // before the release, because the library's countercommand then gets a real answer.
    const auto obeyLate = [&](const char* command, uint32_t (api::FlowControl::*call)()) {
        firmware.clearCommands();
        firmware.withhold(command);
        shortenRounds();
        EXPECT_EQ((library.flow.*call)(), ERR_TIMEOUT);
        timing.round = PATIENCE;
        EXPECT_TRUE(firmware.waitForCommand(command));
        firmware.releaseWithheld();
    };
    // The application was told that the break failed, so the library must lift the late brake with
    // a continue of its own. The second half shows the reverse, starting from a break that worked.
    obeyLate("brake", &api::FlowControl::ScanBreak);
    ASSERT_TRUE(firmware.waitForCommand("continue"));
    EXPECT_FALSE(firmware.status().braked);

    ASSERT_EQ(library.flow.ScanBreak(), ERR_NOERROR);
    obeyLate("continue", &api::FlowControl::ScanContinue);
    ASSERT_TRUE(firmware.waitForCommand("brake"));
    EXPECT_TRUE(firmware.status().braked);
}

TEST_F(Timeouts, AProfileThatMayHaveArrivedIsNotTakenForUnsent) {
    const std::string first = library.profiles.GetScannerSetup().payload.value();
    ProfileData second = firmware.profile();
    second.name = "second";
    shortenRounds();
    firmware.withhold("config");
    EXPECT_EQ(library.profiles.SetScannerSetup(writeProfile(second)), ERR_TIMEOUT);
    ASSERT_TRUE(firmware.waitForCommand("config"));
    firmware.releaseWithheld();

    timing.round = PATIENCE;
    // The library last knew "first" to be in the scanner, but the timed-out "second" has since
    // taken effect. Skipping this call as unchanged would leave the wrong profile there.
    EXPECT_EQ(library.profiles.SetScannerSetup(first), ERR_NOERROR);
    EXPECT_TRUE(eventually([&] { return writeProfile(firmware.profile()) == first; }));
}

TEST_F(Timeouts, APendingEditHoldsCommandsBackForOneRound) {
    ASSERT_EQ(library.editor.begin(), ERR_NOERROR);
    shortenRounds();
    // The disconnect command waits one round for the edit, is never sent and reports an error, but
    // the connection is ended all the same.
    EXPECT_EQ(library.ScannerDisconnect(), ERR_SEQUENCE_ERROR);
    EXPECT_THAT(firmware.commands("disconnect"), IsEmpty());
    expectNextConnectionScans();
}

TEST_F(Timeouts, ACommandWithoutALimitOutlastsRoundsButNotADisconnect) {
    shortenRounds();
    auto stopped = stopOnAnotherThread();
    // Still waiting after four rounds, 80 ms.
    EXPECT_EQ(stopped.wait_for(timing.round * 4), std::future_status::timeout);
    EXPECT_EQ(library.ScannerDisconnect(), ERR_TIMEOUT);
    // The disconnect timed out itself, yet it releases the waiting command with a result of its
    // own.
    EXPECT_EQ(stopped.get(), ERR_NOT_CONNECTED);
    expectNextConnectionScans();
}

TEST_F(Timeouts, APulledCableEndsEveryWait) {
    shortenRounds();
    auto stopped = stopOnAnotherThread();
    scanner.usb().unplug();
    // Even a request without a limit ends here, and the calls after it fail instead of hanging.
    EXPECT_EQ(stopped.get(), ERR_TIMEOUT);
    EXPECT_EQ(library.editor.editAndWait().code, ERR_TIMEOUT);
    EXPECT_EQ(library.editor.begin(), ERR_TIMEOUT);
    EXPECT_EQ(library.ScannerDisconnect(), ERR_TIMEOUT);
    EXPECT_EQ(library.status.reportedState(), KES_STATE_OFFLINE);

    scanner.usb().plugIn();
    expectNextConnectionScans();
}

} // namespace
} // namespace kestra::test
