#pragma once

#include <windows.h>

// The thread runtime's handler for the loader's messages.
extern "C" const PIMAGE_TLS_CALLBACK __xl_f;

namespace kestra::platform {

// Each library's runtime keeps two handles and some memory for every thread that has run in it, until that thread
// ends. If the library goes first they are lost, so this tells the runtime that the calling thread has ended. No
// exception of this library may be in flight or being handled.
inline void releaseThreadState() {
    __xl_f(nullptr, DLL_THREAD_DETACH, nullptr);
}

} // namespace kestra::platform
