#pragma once

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/CapabilityDef/capability_table.h"
#include "TW_DS/adaptors/camera_manager.h"
#include "TW_DS/data_group.h"

namespace kestra::twain {

// DAT_CAPABILITY. It owns the capabilities, passes each message to the right one, and keeps three rules:
// - There is no negotiation before the source is open.
// - While a profile that is stored in the scanner is in force, the scan settings cannot be changed.
// - A scanner that is already prepared is prepared again after every change, so that it never starts on old settings.
class DatCapabilities final : public DataArgument<TW_CAPABILITY> {
public:
    // Builds the table and calls no adaptor. Only resetAll() brings the adaptors in line with the defaults.
    explicit DatCapabilities(const CapabilityServices& services);

    TwainResult handle(TW_UINT16 message, TW_CAPABILITY* capability) override;

    // By ascending number, so where capabilities share a field the highest one decides. The selected profile stays.
    void resetAll();

    const CapabilityTable& table() const { return m_table; }

private:
    bool isLocked(TW_UINT16 number) const;
    TwainResult lockedAnswer() const;
    TwainResult change(TW_UINT16 message, TW_CAPABILITY& capability);
    TwainResult dispatch(TW_UINT16 message, TW_CAPABILITY& capability);
    TwainResult dispatchTo(BaseCapability& target, TW_UINT16 message, TW_CAPABILITY& capability);

    CapabilityContext m_context;
    CameraManager m_cameras;
    CapabilityTable m_table;
};

} // namespace kestra::twain
