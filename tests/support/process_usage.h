#pragma once

#include <cstddef>

namespace kestra::test {

// What this process holds, all its libraries included.
struct ProcessUsage {
    size_t memory = 0;  // bytes that have been allocated and not released, whatever the allocator keeps in reserve
    size_t handles = 0; // natively, file descriptors
    size_t threads = 0;

    bool operator==(const ProcessUsage&) const = default;

    static ProcessUsage now();
};

// The memory that the process has in RAM, with whatever a sanitizer or Wine keeps beside the program's own.
struct ResidentMemory {
    size_t current = 0;
    size_t peak = 0; // the most since the process began

    static ResidentMemory now();
};

// On Windows the thread runtime gives one of its own locks an event only when a thread first has to wait for it, which
// may be at any time.
extern const size_t LATE_HANDLES;

// What the runtime never gives back of a library that has been unloaded: on Windows, the thread runtime's record of the
// thread that loaded it and a lock or two, which its first one-time initialisation makes at every load; under
// AddressSanitizer, room in the list of exit functions.
extern const ProcessUsage LOST_BY_EACH_LOAD;

} // namespace kestra::test
