/*
 * Runs the transport with the real libusb and checks that it reports no device and can be loaded
 * and unloaded repeatedly.
 */
#include "tests/support/sandbox.h"
#include "tests/transport/transport_client.h"

#include <gtest/gtest.h>

namespace kestra::test {
namespace {

TEST(RealLibusb, FindsNoDeviceAndLetsTheTransportUnload) {
    const Sandbox sandbox;
    const auto folder = sandbox.install({"KesUsb.dll"});
    std::filesystem::copy(binaryFolder() / "real" / platform::LIBUSB_NAME, folder);

    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(TransportClient(folder).connect(), ERR_NO_DEVICE);
        EXPECT_FALSE(platform::Module::loaded("KesUsb.dll"));
    }
    // libusb itself stays loaded, and it must be the copy placed beside the transport.
    EXPECT_EQ(platform::Module::loaded(platform::LIBUSB_NAME).path(), folder / platform::LIBUSB_NAME);
}

} // namespace
} // namespace kestra::test
