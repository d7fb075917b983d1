/*
 * Holds one current value beside a fixed default and sends both a set and a reset through
 * selectValue. There the adaptor validates the value first, then it is stored, and last it is
 * applied. A set that fails validation therefore leaves the current value alone.
 */
#include "TW_DS/CapabilityDef/one_value_capability.h"

#include "TW_DS/log.h"

#include <cstddef>

namespace kestra::twain {

template <class T>
OneValueCapability<T>::OneValueCapability(const CapabilityContext& context, ItemType<T> type, TW_UINT16 supportMask,
                                          T value, std::unique_ptr<BaseAdaptor<T>> adaptor)
    : GenericCapability<T>(context, type, supportMask, std::move(adaptor)), m_current(value), m_default(value) {}

template <class T>
TwainResult OneValueCapability<T>::answerDefault(TW_CAPABILITY& capability) {
    logInfo(" Value: ", this->type().valueToString(m_default));
    return this->builder(capability).buildOneValue(m_default);
}

template <class T>
TwainResult OneValueCapability<T>::setFromTwainValue(const TW_CAPABILITY& capability) {
    if (capability.ConType != TWON_ONEVALUE)
        return BAD_VALUE;
    const std::optional<T> value = this->receiveItem(capability, offsetof(TW_ONEVALUE, Item));
    return value ? selectValue(*value, Cause::Set) : BAD_VALUE;
}

template <class T>
TwainResult OneValueCapability<T>::restoreDefault() {
    // Stored ahead of selectValue, so the default becomes current even if validation then returns
    // early.
    m_current = m_default;
    return selectValue(m_default, Cause::Reset);
}

template <class T>
TwainResult OneValueCapability<T>::selectValue(T value, Cause cause) {
    if (const TwainResult result = this->validate(value, cause); result != success())
        return result;
    // Stored before it is applied, so the value stays current even when apply reports a failure.
    m_current = value;
    return this->apply(value, cause);
}

template class OneValueCapability<Number>;
template class OneValueCapability<float>;
template class OneValueCapability<std::string>;
template class OneValueCapability<TW_HANDLE>;

} // namespace kestra::twain
