#pragma once

#include "TW_DS/CapabilityDef/capability_table.h"
#include "TW_DS/application_state.h"
#include "TW_DS/configuration.h"
#include "TW_DS/image/transfer_slot.h"
#include "TW_DS/manager/memory_interface.h"

namespace kestra::twain {

// The parts of the data source that the handlers of its triplets work with. All of them outlive the handlers.
struct SourceContext {
    const Configuration& configuration;
    ApplicationState& state;
    MemoryInterface& memory;
    Notifier& notifier;
    DatDeviceEvents& events;
    KestraScannerInterface& scanner;
    SourceProfile& profiles;
    const CapabilityTable& capabilities;
    TransferSlot& slot;

    // The live value of a capability that can always be read.
    Number valueOf(TW_UINT16 capability) const { return capabilities.currentNumber(capability).value_or(0); }

    bool stageIn(Stage lowest, Stage highest) const {
        const Stage stage = state.stage();
        return stage >= lowest && stage <= highest;
    }
};

} // namespace kestra::twain
