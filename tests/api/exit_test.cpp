#include "platform/library.h"
#include "tests/support/api_host.h"
#include "tests/support/simulated_scanner.h"

#include <gtest/gtest.h>

namespace kestra::test {
namespace {

// The process ends with images waiting in the FIFO, and the test fails if that hangs or crashes.
TEST(Exit, DuringAHeldScan) {
    const Sandbox sandbox;
    const SimulatedScanner scanner;
    static platform::Resident<ApiHost> api;
    ASSERT_EQ(api.create().connect(), ERR_NOERROR);
    ASSERT_EQ(api->ScanBreak(), ERR_NOERROR);
    scanner.firmware().sendImage({}, {});
    ASSERT_TRUE(eventually([&] { return api->ImagesInFifo() == 1; }));
}

} // namespace
} // namespace kestra::test
