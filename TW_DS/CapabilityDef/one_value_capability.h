/*
 * Declares the base for capabilities that hold a single value beside a constant default. Derived
 * classes may change how answers are given, while selectValue stays private as the path that a set
 * and a reset share.
 */
#pragma once

#include "TW_DS/CapabilityDef/base_capability.h"

namespace kestra::twain {

// A single value with no list or range around it. Only the adaptor can refuse one.
template <class T>
class OneValueCapability : public GenericCapability<T> {
public:
    OneValueCapability(const CapabilityContext& context, ItemType<T> type, TW_UINT16 supportMask, T value,
                       std::unique_ptr<BaseAdaptor<T>> adaptor);

    T storedValue() const override { return m_current; }

protected:
    TwainResult answerDefault(TW_CAPABILITY& capability) override;
    TwainResult setFromTwainValue(const TW_CAPABILITY& capability) override;
    TwainResult restoreDefault() override;

private:
    TwainResult selectValue(T value, Cause cause);

    T m_current;
    // Const, so a reset returns to the constructor's value however often the current one has
    // changed.
    const T m_default;
};

extern template class OneValueCapability<Number>;
extern template class OneValueCapability<float>;
extern template class OneValueCapability<std::string>;
extern template class OneValueCapability<TW_HANDLE>;

} // namespace kestra::twain
