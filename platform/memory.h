#pragma once

#include <cstddef>
#include <cstdint>

namespace kestra::platform {

// The bytes of the process's address space that are still free. Natively it never runs out.
uint64_t availableVirtualMemory();

// The address of a block of movable, shareable global memory, zero-filled and locked, or null. It is for handing to
// the host, which releases it.
void* allocateLockedGlobal(size_t size);
void freeLockedGlobal(void* address);

// Global memory by handle, as TWAIN 1 exchanges it. A new block is fixed and zero-filled, or null. The other three also
// take the movable blocks that an application allocates.
void* allocateGlobal(size_t size);
void* lockGlobal(void* handle);
void unlockGlobal(void* handle);
void freeGlobal(void* handle);

} // namespace kestra::platform
