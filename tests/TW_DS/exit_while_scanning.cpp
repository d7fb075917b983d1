// Ends the process with the source open, an image waiting and the API's thread blocked behind it. That must neither
// hang nor crash.
#include "tests/support/simulated_scanner.h"
#include "tests/support/twain_host.h"

#include <cstdlib>

int main() {
    using namespace kestra;
    using namespace kestra::test;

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
    std::exit(EXIT_SUCCESS);
}
