#include "platform/library.h"
#include "tests/support/api_host.h"
#include "tests/support/simulated_scanner.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestra::test {
namespace {

constinit platform::Resident<ApiHost> api;

void sayGoodbye() {
    if (api->ScanStop() != ERR_NOT_CONNECTED || api->ScannerDisconnect() != ERR_NOT_CONNECTED || api->ImagesInFifo())
        std::abort();
}

void loadLateCaller() {
    const auto lateCaller = platform::Module::load(binaryFolder() / "LateCaller.dll");
    lateCaller.pin();
    void (*callAtExit)(void (*)()) = nullptr;
    ASSERT_TRUE(lateCaller.bind(callAtExit, "CallAtExit"));
    callAtExit(sayGoodbye);
}

void leaveAnImageWaiting() {
    const Sandbox sandbox;
    const SimulatedScanner scanner;
    ASSERT_EQ(api.create().connect(), ERR_NOERROR);
    ASSERT_EQ(api->ScanBreak(), ERR_NOERROR);
    scanner.firmware().sendImage({}, {});
    ASSERT_TRUE(eventually([&] { return api->ImagesInFifo() == 1; }));
}

// The process ends during a held scan, and another library tries to end the scan only then. A test fails if that hangs
// or crashes.
TEST(Exit, WithACallerThatIsToldAfterTheApi) {
    loadLateCaller();
    leaveAnImageWaiting();
}

#ifdef _WIN32 // elsewhere the threads are still running then
TEST(Exit, WithACallerThatIsToldBeforeTheApi) {
    leaveAnImageWaiting();
    loadLateCaller();
}
#endif

} // namespace
} // namespace kestra::test
