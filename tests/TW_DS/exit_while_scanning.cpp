// Ends the process with the source open, an image waiting and the API's thread blocked behind it. That must neither
// hang nor crash. With an argument, a library that was loaded after the source tries to close it on the way out.
#include "tests/support/simulated_scanner.h"
#include "tests/support/twain_host.h"

#include <cstdlib>

using namespace kestra;
using namespace kestra::twain;
using namespace kestra::test;

namespace {

TwainHost* openHost = nullptr;

void closeAtExit(TwainHost& host) {
    const auto lateCaller = platform::Module::load(binaryFolder() / "LateCaller.dll");
    void (*callAtExit)(void (*)()) = nullptr;
    if (!lateCaller.bind(callAtExit, "CallAtExit"))
        std::exit(EXIT_FAILURE);
    lateCaller.pin();
    openHost = &host;
    callAtExit([] {
        openHost->disable();
        openHost->close();
    });
}

} // namespace

int main(int argc, char**) {
    // exit() does not unwind the stack.
    const SimulatedScanner scanner;
    TwainHost host;
    {
        const Sandbox sandbox;
        scanner.firmware().loadPaper(50);
        if (host.open() != success() || host.enable() != success())
            std::exit(EXIT_FAILURE);
        host.awaitNotification(MSG_XFERREADY);
    }
    if (argc > 1)
        closeAtExit(host);
    std::exit(EXIT_SUCCESS);
}
