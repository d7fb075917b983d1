#include "platform/library.h"
#include "tests/support/simulated_scanner.h"
#include "tests/transport/transport_client.h"

#include <gtest/gtest.h>

namespace kestra::test {
namespace {

// The process ends with the connection open, and the test fails if that hangs or crashes.
TEST(Exit, WhileConnected) {
    const SimulatedScanner scanner;
    scanner.usb().bypassFirmware();
    static platform::Resident<TransportClient> client;
    ASSERT_EQ(client.create(binaryFolder(), 0U).connect(), ERR_NOERROR);
    ASSERT_TRUE(eventually([&] { return scanner.usb().status().queuedReads > 0; }));
}

} // namespace
} // namespace kestra::test
