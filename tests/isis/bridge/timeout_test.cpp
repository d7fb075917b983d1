// What only a time limit ends. These build the driver themselves, to make the limits short.
#include "isis/bridge/driver.h"

#include "tests/isis/bridge/shell_stand_in.h"
#include "tests/support/simulated_scanner.h"

#include <gmock/gmock.h>

namespace kestra::isis {
namespace {

using namespace std::chrono_literals;

class Timeout : public testing::Test {
protected:
    ~Timeout() override { driver.reset(); }

    void open(const Timeouts& timeouts) {
        const ApiCallbacks callbacks = {
            .control = [](ScannerControl_t* message) { current->KesCCB(message); },
            .image = [](ImageInfo_t* info, unsigned char* image) { current->KesICB(info, image); },
        };
        firmware.loadPaper(100);
        current = &driver.emplace(shell.block, callbacks, timeouts);
        ASSERT_EQ(send(PIX_DRV_SDRIVER), Status());
    }

    Status send(uint16_t message, Param p1 = 0, Param p2 = 0) { return driver->dispatch({nullptr, message, p1, p2}); }

    static inline Driver* current = nullptr;

    test::Sandbox sandbox;
    test::SimulatedScanner scanner;
    simulator::FirmwareControl& firmware = scanner.firmware();
    ShellStandIn shell;
    std::optional<Driver> driver;
};

TEST_F(Timeout, AStopThatIsNotAnsweredBlocksNeitherTheHostNorTheClose) {
    open({.commandGuard = 50ms});
    firmware.stepSheets(0);
    firmware.withhold("pause");
    send(PIX_TAG_SET_LONG, TAG_YIELDPROC, toParam(+[]() -> int16_t { return -ISIS_CANCELED; }));
    ASSERT_EQ(send(PIX_DRV_SPAGE), Status::error(ISIS_CANCELED));
    ASSERT_TRUE(firmware.waitForCommand("pause"));

    EXPECT_EQ(send(PIX_TAG_SET_LONG, TAG_SWITCHINPUT, 1), Status::error(ISIS_TIMEOUT));
    shell.lines.clear();

    // The API would give up on the stop by itself, but only after its own time limit.
    const std::jthread lateAnswer([&] {
        shell.awaitLine(" KesUsb3: Command timeout, previous command blocked!");
        firmware.releaseWithheld();
    });
    EXPECT_EQ(send(PIX_DRV_EDRIVER), LAST_USE_ENDED);
    EXPECT_FALSE(scanner.usb().status().open);
}

TEST_F(Timeout, AScannerThatNeverBeginsToScanTimesOut) {
    open({.scannerState = 50ms});
    firmware.answer("start", "start_ack");
    EXPECT_EQ(send(PIX_DRV_SPAGE), Status::error(ISIS_TIMEOUT));
}

TEST_F(Timeout, TheRequestOutlastsTheOperatorsTime) {
    open({.request = 500ms});
    send(PIX_TAG_SET_LONG, TAG_MANUALFEED, 1);
    send(PIX_TAG_SET_LONG, TAG_MANUALTIMEOUT, 1);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(send(PIX_DRV_SPAGE), Status::error(ISIS_TIMEOUT));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(firmware.waitForCommand("notready"));
}

} // namespace
} // namespace kestra::isis
