#include "tests/support/process_usage.h"

#ifdef _WIN32
#define PSAPI_VERSION 2 // GetProcessMemoryInfo from kernel32
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>
#else
#include <malloc.h>

// Present when a sanitizer has replaced the allocator.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace kestra::test {
namespace {

#ifdef _WIN32

size_t committedPrivateBytes() {
    size_t bytes = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr; VirtualQuery(address, &region, sizeof region); address += region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            bytes += region.RegionSize;
    }
    return bytes;
}

// Each heap counts with its blocks in use, in place of the pages that it has committed.
size_t allocatedBytes() {
    size_t bytes = committedPrivateBytes();
    std::array<HANDLE, 64> heaps{};
    GetProcessHeaps(heaps.size(), heaps.data());
    for (HANDLE heap : heaps) {
        if (!heap || !HeapLock(heap))
            continue;
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
            if (entry.wFlags & PROCESS_HEAP_REGION)
                bytes -= entry.Region.dwCommittedSize;
            else if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        }
        HeapUnlock(heap);
    }
    return bytes;
}

// Wine's GetProcessHandleCount answers 0. Handles are small multiples of 4, and the free ones are used first.
size_t countHandles() {
    constexpr uintptr_t STEP = 4;
    constexpr uintptr_t LONGEST_GAP = 256 * STEP;
    size_t handles = 0;
    for (uintptr_t handle = STEP, last = 0; handle < last + LONGEST_GAP; handle += STEP) {
        if (DWORD flags = 0; GetHandleInformation(reinterpret_cast<HANDLE>(handle), &flags)) {
            last = handle;
            ++handles;
        }
    }
    return handles;
}

size_t countThreads() {
    size_t threads = 0;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 thread{sizeof thread};
    for (BOOL found = Thread32First(snapshot, &thread); found; found = Thread32Next(snapshot, &thread))
        threads += thread.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return threads;
}

#else

size_t allocatedBytes() {
    if (__sanitizer_get_current_allocated_bytes)
        return __sanitizer_get_current_allocated_bytes();
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

size_t countEntries(const char* folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

size_t countHandles() {
    return countEntries("/proc/self/fd");
}

size_t countThreads() {
    return countEntries("/proc/self/task");
}

#endif

} // namespace

#ifdef _WIN32
const size_t LATE_HANDLES = 24;
// 224 bytes a load on 32-bit Windows and 504 on 64-bit, with room for the record of one more thread.
const ProcessUsage LOST_BY_EACH_LOAD{.memory = 1024};
#elif defined(__SANITIZE_ADDRESS__)
const size_t LATE_HANDLES = 0;
// AddressSanitizer pairs each exit function that a library registers with one of its own, which no unload removes:
// the C library's list of them grows by a slot of 32 bytes each time, about 65 bytes a load.
const ProcessUsage LOST_BY_EACH_LOAD{.memory = 128};
#else
const size_t LATE_HANDLES = 0;
const ProcessUsage LOST_BY_EACH_LOAD{};
#endif

ProcessUsage ProcessUsage::now() {
    return {allocatedBytes(), countHandles(), countThreads()};
}

#ifdef _WIN32

// Wine takes both from the Linux process that it runs in.
ResidentMemory ResidentMemory::now() {
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof counters};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return {};
    return {counters.WorkingSetSize, counters.PeakWorkingSetSize};
}

#else

ResidentMemory ResidentMemory::now() {
    constexpr size_t KIB = 1024;
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        const auto kibibytes = [&] { return std::stoull(line.substr(line.find(':') + 1)) * KIB; };
        if (line.starts_with("VmRSS:"))
            memory.current = kibibytes();
        else if (line.starts_with("VmHWM:"))
            memory.peak = kibibytes();
    }
    return memory;
}

#endif

} // namespace kestra::test
