#pragma once

#include "TW_DS/CapabilityDef/enumeration_capability.h"

#include <map>

namespace kestra::twain {

// The capabilities by number. No entry comes or goes once the data source has started, so any thread may look one up.
class CapabilityTable {
public:
    using Entries = std::map<TW_UINT16, std::unique_ptr<BaseCapability>>;

    void add(TW_UINT16 number, std::unique_ptr<BaseCapability> capability);

    // Null if the number is not supported.
    BaseCapability* find(TW_UINT16 number) const;

    // By ascending number.
    const Entries& entries() const { return m_entries; }

    // The rest is for the data source's own use, and throws unless the capability is there and of that kind.

    template <class Kind>
    Kind& get(TW_UINT16 number = Kind::NUMBER) const {
        return dynamic_cast<Kind&>(*m_entries.at(number));
    }

    EnumerationCapability<Number>& enumeration(TW_UINT16 number) const {
        return get<EnumerationCapability<Number>>(number);
    }

    // The live value of a number or a switch, logged as MSG_GETCURRENT logs it. Nothing if it cannot be read now.
    std::optional<Number> currentNumber(TW_UINT16 number) const;

    // The stored value of an enumeration, for any thread.
    Number storedNumber(TW_UINT16 number) const { return enumeration(number).storedValue(); }

private:
    Entries m_entries;
};

} // namespace kestra::twain
