#include "platform/memory.h"

#include <cstdlib>

namespace kestra::platform {

uint64_t availableVirtualMemory() {
    return UINT64_MAX;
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
