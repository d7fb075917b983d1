#include "TW_DS/manager/dat_entrypoint.h"

#include "TW_DS/log.h"
#include "TW_DS/twain/names.h"
#include "platform/memory.h"

namespace kestra::twain {

TwainResult DatEntrypoint::handle(TW_UINT16 message, TW_ENTRYPOINT* entryPoint) {
    if (message != MSG_SET)
        return failure(TWCC_BADPROTOCOL);
    if (entryPoint) {
        m_functions = *entryPoint;
        m_entry = DSMENTRYPROC{m_functions.DSM_Entry};
        m_settled = true;
    } else {
        m_functions = {};
        loadManager(m_state.originSpeaksTwain2());
    }
    return success();
}

void DatEntrypoint::settleEntry() {
    // Whatever the application speaks, a TWAIN 2 manager would have introduced itself by now.
    if (!m_settled)
        loadManager(false);
}

void DatEntrypoint::loadManager(bool twain2) {
    platform::Module manager = twain2 ? platform::Module::search("TWAINDSM.DLL") : platform::Module();
    if (!manager)
        manager = platform::Module::search("TWAIN_32.DLL");
    if (!manager)
        logError("No DSM entrypoint could be found");

    DSMENTRYPROC entry = nullptr;
    manager.bind(entry, "DSM_Entry");
    m_entry = entry;
    m_manager = std::move(manager);
    m_settled = true;
}

TW_HANDLE DatEntrypoint::alloc(TW_UINT32 size) {
    return m_functions.DSM_MemAllocate ? m_functions.DSM_MemAllocate(size) : platform::allocateGlobal(size);
}

TW_MEMREF DatEntrypoint::lock(TW_HANDLE handle) {
    return m_functions.DSM_MemLock ? m_functions.DSM_MemLock(handle) : platform::lockGlobal(handle);
}

void DatEntrypoint::unlock(TW_HANDLE handle) {
    m_functions.DSM_MemUnlock ? m_functions.DSM_MemUnlock(handle) : platform::unlockGlobal(handle);
}

void DatEntrypoint::free(TW_HANDLE handle) {
    m_functions.DSM_MemFree ? m_functions.DSM_MemFree(handle) : platform::freeGlobal(handle);
}

void DatEntrypoint::notify(TW_UINT16 message) {
    const DSMENTRYPROC entry = m_entry;
    if (!entry) {
        logError("Error - could not find DSM entry point\n");
        return;
    }
    logInfo(msgName(message), " -> App");
    TW_IDENTITY source = m_state.sourceIdentity();
    TW_IDENTITY application = m_state.applicationIdentity();
    const platform::MessageLoop loop = m_state.messageLoop();
    entry(&source, &application, DG_CONTROL, DAT_NULL, message, nullptr);
    wake(loop);
}

// A manager that calls the application's callback posts nothing to it, and many applications wait in GetMessage for
// what their callback sets. The callback ran on our thread, so theirs sleeps on unless it is woken. The loop may name
// both a window and a thread (a window of another thread than the one that waits); each is posted to and logged.
void DatEntrypoint::wake(const platform::MessageLoop& loop) {
    const auto report = [](bool posted, const char* kind, const auto& target) {
        logInfo(posted ? "WM_NULL -> App " : "WM_NULL could not be posted to App ", kind, target);
    };
    if (loop.window)
        report(platform::wakeWindow(loop.window), "window ", loop.window);
    if (loop.thread)
        report(platform::wakeThread(loop.thread), "thread ", loop.thread);
}

} // namespace kestra::twain
