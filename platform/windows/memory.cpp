/*
 * Wraps the global heap of Windows and asks how much address space is left.
 */
#include "platform/memory.h"

#include <windows.h>

namespace kestra::platform {

uint64_t availableVirtualMemory() {
    // The call fails unless the first member holds the structure's size.
    MEMORYSTATUSEX status{sizeof status};
    return GlobalMemoryStatusEx(&status) ? status.ullAvailVirtual : UINT64_MAX;
}

void* allocateLockedGlobal(size_t size) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, size);
    // The caller gets the address, not the handle; freeLockedGlobal finds the handle again from
    // it.
    return block ? GlobalLock(block) : nullptr;
}

void freeLockedGlobal(void* address) {
    if (const HGLOBAL block = address ? GlobalHandle(address) : nullptr) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

void* allocateGlobal(size_t size) {
    // For fixed memory the handle is the address itself, so it can be used without locking.
    return GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size);
}

void* lockGlobal(void* handle) {
    return GlobalLock(handle);
}

void unlockGlobal(void* handle) {
    GlobalUnlock(handle);
}

void freeGlobal(void* handle) {
    GlobalFree(handle);
}

} // namespace kestra::platform
