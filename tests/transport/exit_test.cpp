#include "platform/library.h"
#include "protocol/data_object.h"
#include "tests/support/simulated_scanner.h"
#include "tests/transport/transport_client.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestra::test {
namespace {

constinit platform::Resident<TransportClient> client;

void sayGoodbye() {
    if (client->DataOutUsb(protocol::makeTextObject("disconnect").release()) == ERR_NOERROR)
        std::abort();
    client->DisconnectUsb();
}

// The process ends with the connection open, and a library that was loaded before the transport tries to close it only
// then. The test fails if that hangs or crashes.
TEST(Exit, WhileConnected) {
    const auto lateCaller = platform::Module::load(binaryFolder() / "LateCaller.dll");
    lateCaller.pin();
    void (*callAtExit)(void (*)()) = nullptr;
    ASSERT_TRUE(lateCaller.bind(callAtExit, "CallAtExit"));

    const SimulatedScanner scanner;
    scanner.usb().bypassFirmware();
    ASSERT_EQ(client.create(binaryFolder(), 0U).connect(), ERR_NOERROR);
    ASSERT_TRUE(eventually([&] { return scanner.usb().status().queuedReads > 0; }));
    callAtExit(sayGoodbye);
}

} // namespace
} // namespace kestra::test
