// What the data source supports. Both lists fill themselves from what is really there.
#pragma once

#include "TW_DS/CapabilityDef/array_capability.h"

namespace kestra::twain {

class CapabilityTable;

class CapSupportedCaps final : public ArrayCapability {
public:
    static constexpr TW_UINT16 NUMBER = CAP_SUPPORTEDCAPS;

    explicit CapSupportedCaps(const CapabilityContext& context);

    // Once, when the table is complete.
    void setCapabilities(const CapabilityTable& table);
};

class CapSupportedDats final : public ArrayCapability {
public:
    static constexpr TW_UINT16 NUMBER = CAP_SUPPORTEDDATS;

    explicit CapSupportedDats(const CapabilityContext& context);

    // Once for each data group, at start-up.
    void addDataGroup(TW_UINT32 group, const std::vector<TW_UINT16>& dataArgumentTypes);
};

} // namespace kestra::twain
