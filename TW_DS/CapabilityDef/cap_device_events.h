#pragma once

#include "TW_DS/CapabilityDef/array_capability.h"

namespace kestra::twain {

// The device events that the application wants to hear of, sorted and without repeats. Selecting KESDE_START arms the
// scanner, so that the operator can start a scan at the device; deselecting it disarms the scanner.
class CapDeviceEvents final : public ArrayCapability {
public:
    static constexpr TW_UINT16 NUMBER = CAP_DEVICEEVENT;

    explicit CapDeviceEvents(const CapabilityContext& context);

    // For any thread.
    bool isEnabled(TW_UINT16 event) const;

private:
    TwainResult selectValue(const std::vector<Number>& requested) override;
    TwainResult restoreDefault() override;

    TwainResult arm();
    void disarm();
};

} // namespace kestra::twain
