/*
 * Serves global memory from the C heap, zero-filled by calloc; a handle is the block's own
 * address, so locking returns it unchanged and unlocking has nothing to do.
 */
#include "platform/memory.h"

#include <cstdlib>

namespace kestra::platform {

uint64_t availableVirtualMemory() {
    return uint64_t{1} << 47; // all that a 64-bit process has
}

void* allocateLockedGlobal(size_t size) {
    return std::calloc(1, size);
}

void freeLockedGlobal(void* address) {
    std::free(address);
}

void* allocateGlobal(size_t size) {
    return std::calloc(1, size);
}

void* lockGlobal(void* handle) {
    return handle;
}

void unlockGlobal(void*) {}

void freeGlobal(void* handle) {
    std::free(handle);
}

} // namespace kestra::platform
