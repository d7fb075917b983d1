#include "platform/library.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* processIsExiting) {
    try {
        if (reason == DLL_PROCESS_ATTACH)
            kestra::platform::onLibraryLoad();
        else if (reason == DLL_PROCESS_DETACH && !processIsExiting)
            kestra::platform::onLibraryUnload();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
