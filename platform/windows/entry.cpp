#include "platform/library.h"

#include "platform/windows/thread_state.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <ctime>

// Releases the reserve from which exceptions are made when memory has run out. The runtime itself never does.
namespace __gnu_cxx {
void __freeres();
}

// True from the moment that the process has ended its other threads in order to exit.
extern "C" BOOLEAN NTAPI RtlDllShutdownInProgress();

namespace {

constinit std::atomic<bool> detached = false;

// The C runtime looks these functions up in Windows' libraries at their first use, which takes the loader lock. That
// must not happen on a worker for which an unload, holding that lock, is waiting.
void resolveLateBindings() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm calendar{};
    localtime_s(&calendar, &now);
    gmtime_s(&calendar, &now); // Little CMS dates every profile that it opens
    ___lc_codepage_func();
}

} // namespace

// A library that was loaded after this one, as any is that imports it, is told of the exit first.
bool kestra::platform::isAttached() {
    return !detached && !RtlDllShutdownInProgress();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* processIsExiting) {
    if (reason == DLL_PROCESS_DETACH)
        detached = true;
    try {
        if (reason == DLL_PROCESS_ATTACH) {
            resolveLateBindings();
            kestra::platform::onLibraryLoad();
        } else if (reason == DLL_PROCESS_DETACH && !processIsExiting) {
            kestra::platform::onLibraryUnload();
            kestra::platform::releaseThreadState();
            __gnu_cxx::__freeres();
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
