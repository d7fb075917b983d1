// A library that tidies up in a static destructor, and so calls others while the process exits.

#include "platform/library.h"

namespace {

struct Farewell {
    void (*call)() = nullptr;

    ~Farewell() {
        if (call)
            call();
    }
} farewell;

} // namespace

void kestra::platform::onLibraryLoad() {}

void kestra::platform::onLibraryUnload() {}

extern "C" void CallAtExit(void (*call)()) {
    farewell.call = call;
}
