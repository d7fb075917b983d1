#pragma once

#include "TW_DS/CapabilityDef/base_capability.h"
#include "platform/mutex.h"

namespace kestra::twain {

// A list of allowed values, in any order and with repeats.
class ArrayCapability : public BaseCapability {
public:
    // `values` is the default list, and must hold allowed values only.
    ArrayCapability(const CapabilityContext& context, ItemType<Number> type, TW_UINT16 supportMask,
                    std::vector<Number> allowed, std::vector<Number> values, std::unique_ptr<ArrayAdaptor> adaptor);

    // Reads and logs the live list. Any thread may do so for a capability without an adaptor.
    TwainResult getValues(std::vector<Number>& values) const;

protected:
    const std::vector<Number>& allowedValues() const { return m_allowedvalues; }
    void store(const std::vector<Number>& values);

    // Adds to the current and the default list, while the data source is being put together.
    void append(Number value);

    virtual TwainResult selectValue(const std::vector<Number>& values);

    TwainResult answerCurrent(TW_CAPABILITY& capability) override;
    TwainResult answerDefault(TW_CAPABILITY& capability) override;
    TwainResult setFromTwainValue(const TW_CAPABILITY& capability) override;
    TwainResult restoreDefault() override;

private:
    TwainResult apply(const std::vector<Number>& values);
    TwainResult answer(TW_CAPABILITY& capability, const std::vector<Number>& values) const;

    const ItemType<Number> m_type;
    const std::unique_ptr<ArrayAdaptor> m_adaptor;
    const std::vector<Number> m_allowedvalues;
    std::vector<Number> m_defaultvalues;

    mutable platform::Mutex m_mutex;
    std::vector<Number> m_currentvalues GUARDED_BY(m_mutex);
};

} // namespace kestra::twain
