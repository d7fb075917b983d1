// The statically linked thread runtime keeps a few things from Windows for good. It takes a TLS slot at every load, at
// its first one-time initialisation, and a host that keeps loading a library would run out of them. Its own
// static locks get an event when two threads first compete for one. Its record of a thread that came in from outside
// holds an event and a copy of the thread's handle until it hears that the thread has ended, which entry.cpp tells it
// only for the thread that unloads the library. The libraries' own locks and waits are the system's and leave the
// runtime out. This file stands between the library and Windows, notes what is taken, and gives back what is still
// held as the library's very last act, when nothing of the library can use it any more.

#include <windows.h>

#include <array>
#include <atomic>

namespace {

// What the runtime holds, in a table that needs no lock: creation and release may come from any thread. A key is never
// 0, which marks a free entry.
class Holdings {
public:
    void add(uintptr_t key) {
        for (std::atomic<uintptr_t>& entry : m_entries) {
            uintptr_t free = 0;
            if (entry.compare_exchange_strong(free, key))
                return;
        }
    }

    void remove(uintptr_t key) {
        for (std::atomic<uintptr_t>& entry : m_entries) {
            uintptr_t held = key;
            if (entry.compare_exchange_strong(held, 0))
                return;
        }
    }

    template <class Release>
    void releaseAll(Release release) {
        for (std::atomic<uintptr_t>& entry : m_entries) {
            if (const uintptr_t key = entry.exchange(0))
                release(key);
        }
    }

private:
    std::array<std::atomic<uintptr_t>, 256> m_entries{};
};

// Slot 0 is a slot like any other, so a slot's key is its index plus one.
uintptr_t keyOf(DWORD slot) {
    return uintptr_t{slot} + 1;
}

uintptr_t keyOf(HANDLE handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

constinit Holdings slots;
constinit Holdings handles;

struct System {
    decltype(&TlsAlloc) tlsAlloc = nullptr;
    decltype(&TlsFree) tlsFree = nullptr;
    decltype(&CreateSemaphoreA) createSemaphore = nullptr;
    decltype(&CreateEventA) createEvent = nullptr;
    decltype(&DuplicateHandle) duplicateHandle = nullptr;
    decltype(&CloseHandle) closeHandle = nullptr;
};
constinit System system;

// Looked up while the library is being loaded. Later it would need the loader lock, on a worker that the holder of
// that lock may be waiting for.
[[gnu::constructor(101)]] void findSystemFunctions() {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            reinterpret_cast<void*>(GetProcAddress(kernel, name)));
    };
    find(system.tlsAlloc, "TlsAlloc");
    find(system.tlsFree, "TlsFree");
    find(system.createSemaphore, "CreateSemaphoreA");
    find(system.createEvent, "CreateEventA");
    find(system.duplicateHandle, "DuplicateHandle");
    find(system.closeHandle, "CloseHandle");
}

// The runtime takes its first slot before the library's constructors run.
const System& kernel() {
    if (!system.closeHandle)
        findSystemFunctions();
    return system;
}

DWORD WINAPI recordingTlsAlloc() {
    const DWORD slot = kernel().tlsAlloc();
    if (slot != TLS_OUT_OF_INDEXES)
        slots.add(keyOf(slot));
    return slot;
}

BOOL WINAPI recordingTlsFree(DWORD slot) {
    slots.remove(keyOf(slot));
    return kernel().tlsFree(slot);
}

// Notes what a creation has given this library.
HANDLE held(HANDLE handle) {
    if (handle)
        handles.add(keyOf(handle));
    return handle;
}

HANDLE WINAPI recordingCreateSemaphore(SECURITY_ATTRIBUTES* security, LONG initial, LONG most, const char* name) {
    return held(kernel().createSemaphore(security, initial, most, name));
}

HANDLE WINAPI recordingCreateEvent(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initial, const char* name) {
    return held(kernel().createEvent(security, manualReset, initial, name));
}

BOOL WINAPI recordingDuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target,
                                     DWORD access, BOOL inherit, DWORD options) {
    const bool ours = GetProcessId(targetProcess) == GetCurrentProcessId();
    if ((options & DUPLICATE_CLOSE_SOURCE) && GetProcessId(sourceProcess) == GetCurrentProcessId())
        handles.remove(keyOf(source));
    const BOOL done = kernel().duplicateHandle(sourceProcess, source, targetProcess, target, access, inherit, options);
    if (done && ours && target)
        held(*target);
    return done;
}

BOOL WINAPI recordingCloseHandle(HANDLE handle) {
    handles.remove(keyOf(handle));
    return kernel().closeHandle(handle);
}

// Destructors run from the highest priority down, and 101 is the lowest that a program may use.
[[gnu::destructor(101)]] void releaseLeftovers() {
    slots.releaseAll([](uintptr_t key) { system.tlsFree(static_cast<DWORD>(key - 1)); });
    handles.releaseAll([](uintptr_t key) { system.closeHandle(reinterpret_cast<HANDLE>(key)); });
}

} // namespace

// The import table's entries, which the linker takes from here before it looks at kernel32.
#ifdef _WIN64
#define KESTRA_IMPORT(name, size) asm("__imp_" #name)
#else
#define KESTRA_IMPORT(name, size) asm("__imp__" #name "@" #size)
#endif
constinit decltype(&TlsAlloc) importedTlsAlloc KESTRA_IMPORT(TlsAlloc, 0) = recordingTlsAlloc;
constinit decltype(&TlsFree) importedTlsFree KESTRA_IMPORT(TlsFree, 4) = recordingTlsFree;
constinit decltype(&CreateSemaphoreA) importedCreateSemaphore KESTRA_IMPORT(CreateSemaphoreA,
                                                                            16) = recordingCreateSemaphore;
constinit decltype(&CreateEventA) importedCreateEvent KESTRA_IMPORT(CreateEventA, 16) = recordingCreateEvent;
constinit decltype(&DuplicateHandle) importedDuplicateHandle KESTRA_IMPORT(DuplicateHandle,
                                                                           28) = recordingDuplicateHandle;
constinit decltype(&CloseHandle) importedCloseHandle KESTRA_IMPORT(CloseHandle, 4) = recordingCloseHandle;
