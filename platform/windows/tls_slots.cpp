// The statically linked thread runtime takes TLS slots at every load and never gives them back, so a host that keeps
// loading a library would run out of them. This file stands between the runtime and TlsAlloc, and frees the slots as
// the library's very last act.

#include <windows.h>

#include <array>
#include <atomic>

namespace {

constinit std::array<DWORD, 16> slots{};
constinit std::atomic<size_t> slotCount{0};
constinit decltype(&TlsAlloc) systemTlsAlloc = nullptr;

// Looked up while the library is being loaded. Later it would need the loader lock, on a worker that the holder of
// that lock may be waiting for.
[[gnu::constructor(101)]] void findSystemTlsAlloc() {
    const auto address = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "TlsAlloc"));
    systemTlsAlloc = reinterpret_cast<decltype(&TlsAlloc)>(address);
}

DWORD WINAPI recordingTlsAlloc() {
    if (!systemTlsAlloc)
        findSystemTlsAlloc();
    const DWORD slot = systemTlsAlloc();
    if (slot != TLS_OUT_OF_INDEXES) {
        if (const size_t index = slotCount++; index < slots.size())
            slots[index] = slot;
    }
    return slot;
}

// Destructors run from the highest priority down, and 101 is the lowest that a program may use.
[[gnu::destructor(101)]] void freeSlots() {
    for (size_t index = 0; index < slotCount && index < slots.size(); ++index)
        TlsFree(slots[index]);
}

} // namespace

// The import table's entry for TlsAlloc, which the linker takes from here before it looks at kernel32.
#ifdef _WIN64
constinit decltype(&TlsAlloc) importedTlsAlloc asm("__imp_TlsAlloc") = recordingTlsAlloc;
#else
constinit decltype(&TlsAlloc) importedTlsAlloc asm("__imp__TlsAlloc@0") = recordingTlsAlloc;
#endif
