#pragma once

#include "TW_DS/application_state.h"
#include "TW_DS/data_group.h"
#include "TW_DS/manager/application_interface.h"
#include "TW_DS/manager/memory_interface.h"
#include "platform/module.h"

#include <atomic>

namespace kestra::twain {

// The source's way to the manager. A TWAIN 2 manager hands over its functions with DAT_ENTRYPOINT; an older one is
// found by its file name and uses the system's global memory.
class DatEntrypoint final : public DataArgument<TW_ENTRYPOINT>, public MemoryInterface, public ApplicationInterface {
public:
    explicit DatEntrypoint(const ApplicationState& state) : m_state(state) {}

    TwainResult handle(TW_UINT16 message, TW_ENTRYPOINT* entryPoint) override;

    // Looks for a manager that has not introduced itself. notify() cannot: its thread must not load libraries.
    void settleEntry();

    TW_HANDLE alloc(TW_UINT32 size) override;
    TW_MEMREF lock(TW_HANDLE handle) override;
    void unlock(TW_HANDLE handle) override;
    void free(TW_HANDLE handle) override;

    void notify(TW_UINT16 message) override;

private:
    void loadManager(bool twain2);
    static void wake(const platform::MessageLoop& loop);

    const ApplicationState& m_state;
    TW_ENTRYPOINT m_functions{};
    platform::Module m_manager;
    bool m_settled = false;
    std::atomic<DSMENTRYPROC> m_entry = nullptr;
};

} // namespace kestra::twain
