/*
 * Owns the capabilities by number and finds them again, with null for a number that has no entry.
 */
#include "TW_DS/CapabilityDef/capability_table.h"

#include <cassert>

namespace kestra::twain {

void CapabilityTable::add(TW_UINT16 number, std::unique_ptr<BaseCapability> capability) {
    // A second capability under the same number would destroy the first, and pointers already
    // handed out by find would dangle.
    assert(find(number) == nullptr);
    m_entries[number] = std::move(capability);
}

BaseCapability* CapabilityTable::find(TW_UINT16 number) const {
    const auto found = m_entries.find(number);
    return found == m_entries.end() ? nullptr : found->second.get();
}

std::optional<Number> CapabilityTable::currentNumber(TW_UINT16 number) const {
    Number value = 0;
    if (get<GenericCapability<Number>>(number).currentValue(value).failed())
        return std::nullopt;
    return value;
}

} // namespace kestra::twain
