// The shell's two boundaries: PixMain for the host, and the services of the DriverInitBlock for the bridge.
#include "isis/shell/library_search.h"
#include "isis/shell/shell.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/guard.h"
#include "platform/library.h"

#include <utility>

namespace kestra::isis {
namespace {

// Made by the first message and not at the load, since it loads libraries. A set-up that failed is not tried again.
constinit platform::Resident<Shell> shell;
constinit bool firstCall = true;

// Only a lack of memory throws in the shell. The log has a line of it once there is a log.
void logFault(const platform::Fault& fault) {
    if (shell)
        shell->log().LogPrintf("Unexpected failure: %s\r\n", fault.what());
}

template <class Result, class Action>
Result guarded(Result failure, Action action) noexcept {
    return platform::guarded(failure, logFault, action);
}

// For the services that have no way to fail.
template <class Action>
void attempt(Action action) noexcept {
    guarded(false, [&] {
        action();
        return true;
    });
}

void* loadLibrary(const char* name, const char* extension, char* path, int32_t logFailure) {
    return guarded<void*>(nullptr, [&] {
        const std::string file = std::string(name) + (extension ? extension : "");
        const Need need = logFailure ? Need::Required : Need::Optional;
        platform::Module module = LoadLibrarySearch(shell->paths(), shell->log(), file, need);
        if (module && path)
            platform::copyText({path, PATH_SIZE}, platform::toText(module.path()));
        return module.release();
    });
}

KESTRA_PRINTF(1, 2) void logPrintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    attempt([&] { shell->log().LogPrintfV(format, arguments); });
    va_end(arguments);
}

const char* messageName(uint32_t message) {
    return guarded("", [&] { return shell->messageName(message); });
}

const char* messageTrace(uint32_t message, Param p1, Param p2, int32_t result) {
    return guarded("", [&] { return shell->messageTrace({message, p1, p2, Status::fromWord(result)}); });
}

int32_t iniInt(const char* key, int32_t* value, IniMode mode) {
    attempt([&] { shell->ini().IniInt(key, *value, mode); });
    return 1;
}

int32_t iniString(const char* key, char* value, uint32_t size, IniMode mode) {
    attempt([&] { shell->ini().IniString(key, {value, size}, mode); });
    return 1;
}

void errorText(int32_t error, char* buffer, uint32_t size) {
    attempt([&] { platform::copyText({buffer, size}, shell->ErrorText(static_cast<int16_t>(error))); });
}

constexpr DriverInitBlock SERVICES{
    .loadLibrary = loadLibrary,
    .logPrintf = logPrintf,
    .timerStart = [] { attempt([] { shell->tracer().TimerStart(); }); },
    .timerStop = [] { attempt([] { shell->tracer().TimerStop(); }); },
    .messageName = messageName,
    .messageTrace = messageTrace,
    .iniInt = iniInt,
    .iniString = iniString,
    .errorText = errorText,
};

} // namespace

extern "C" int32_t KESTRA_ISIS_CALL PixMain(NextDriverEntry* descriptor, uint32_t message, Param p1, Param p2) {
    if (!platform::isAttached()) {
        platform::debugOutput("KesZ31.PXN: FUNCTION CALL AFTER PROCESS DETACH\r\n");
        return Status::plainError(ISIS_NOT_LOADED).word();
    }
    const Status status = guarded(Status::plainError(ISIS_NO_MEMORY), [&] {
        if (std::exchange(firstCall, false)) {
            if (const Status failure = shell.create(SERVICES).start())
                return failure;
        }
        return shell ? shell->handle(descriptor, message, p1, p2) : Status::plainError(ISIS_NO_SYSTEM_DRIVER);
    });
    return status.word();
}

} // namespace kestra::isis

void kestra::platform::onLibraryLoad() {}

void kestra::platform::onLibraryUnload() {
    isis::shell.destroy();
}
