#pragma once

#include "TW_DS/CapabilityDef/base_capability.h"

namespace kestra::twain {

// A number between two bounds, in whole steps. MSG_SETCONSTRAINT narrows the range and a reset restores it. A value
// between two steps is rounded, and the answer is TWRC_CHECKSTATUS.
template <class T>
class RangeCapability : public GenericCapability<T> {
public:
    // The default may lie outside the bounds if the adaptor's `validate` brings it in.
    RangeCapability(const CapabilityContext& context, ItemType<T> type, TW_UINT16 supportMask, Bounds<T> bounds,
                    T defaultValue, std::unique_ptr<BaseAdaptor<T>> adaptor);

    T storedValue() const override { return m_current; }

protected:
    TwainResult getTwainContainer(TW_CAPABILITY& capability) override;
    TwainResult answerDefault(TW_CAPABILITY& capability) override;
    TwainResult setFromTwainValue(const TW_CAPABILITY& capability) override;
    TwainResult setconstraintFromTwainValue(const TW_CAPABILITY& capability) override;
    TwainResult restoreDefault() override;

private:
    TwainResult constrainRange(Bounds<T> bounds, T current);
    TwainResult selectValue(T value, Cause cause);

    const Bounds<T> m_allowed;
    Bounds<T> m_bounds;
    T m_current;
    const T m_default;
};

extern template class RangeCapability<Number>;
extern template class RangeCapability<float>;

} // namespace kestra::twain
