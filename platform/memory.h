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

} // namespace kestra::platform
