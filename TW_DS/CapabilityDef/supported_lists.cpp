/*
 * Fills two read-only lists, one with the numbers of the table's entries and one with packed group
 * and type codes.
 */
#include "TW_DS/CapabilityDef/supported_lists.h"

#include "TW_DS/CapabilityDef/capability_table.h"

namespace kestra::twain {

CapSupportedCaps::CapSupportedCaps(const CapabilityContext& context)
    : ArrayCapability(context, item::UINT16, READ_ONLY, {}, {}, nullptr) {}

void CapSupportedCaps::setCapabilities(const CapabilityTable& table) {
    for (const auto& [number, capability] : table.entries())
        append(number);
}

CapSupportedDats::CapSupportedDats(const CapabilityContext& context)
    : ArrayCapability(context, item::UINT32, READ_ONLY, {}, {}, nullptr) {}

void CapSupportedDats::addDataGroup(TW_UINT32 group, const std::vector<TW_UINT16>& dataArgumentTypes) {
    // The group fills the upper 16 bits and the type the lower: group 1 with type 0x0103 gives
    // 0x00010103.
    for (const TW_UINT16 type : dataArgumentTypes)
        append(group << 16 | type);
}

} // namespace kestra::twain
