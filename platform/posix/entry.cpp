#include "platform/library.h"

namespace {

// dlclose runs a library's destructor functions before its static destructors; exit runs them the other way round.
constinit bool processIsExiting = false;

struct ExitWatch {
    ~ExitWatch() { processIsExiting = true; }
};

[[gnu::constructor]] void load() {
    static const ExitWatch watch;
    kestra::platform::onLibraryLoad();
}

[[gnu::destructor]] void unload() {
    if (!processIsExiting)
        kestra::platform::onLibraryUnload();
}

} // namespace
