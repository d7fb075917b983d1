#include "platform/memory.h"

#include <windows.h>

namespace kestra::platform {

uint64_t availableVirtualMemory() {
    MEMORYSTATUSEX status{sizeof status};
    return GlobalMemoryStatusEx(&status) ? status.ullAvailVirtual : UINT64_MAX;
}

void* allocateLockedGlobal(size_t size) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, size);
    return block ? GlobalLock(block) : nullptr;
}

void freeLockedGlobal(void* address) {
    if (const HGLOBAL block = address ? GlobalHandle(address) : nullptr) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

} // namespace kestra::platform
