#include "platform/library.h"

#include <atomic>

namespace {

// dlclose runs a library's destructor functions before its static destructors; exit runs them the other way round.
constinit std::atomic<bool> detached = false;

struct ExitWatch {
    ~ExitWatch() { detached = true; }
};

[[gnu::constructor]] void load() {
    static const ExitWatch watch;
    kestra::platform::onLibraryLoad();
}

[[gnu::destructor]] void unload() {
    if (!detached.exchange(true))
        kestra::platform::onLibraryUnload();
}

} // namespace

bool kestra::platform::isAttached() {
    return !detached;
}
