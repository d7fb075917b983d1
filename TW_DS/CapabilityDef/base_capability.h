#pragma once

#include "TW_DS/CapabilityDef/base_adaptor.h"
#include "TW_DS/CapabilityDef/containers.h"

#include <memory>

namespace kestra::twain {

struct CapabilityContext;

// The support masks.
constexpr TW_UINT16 READ_ONLY = TWQC_GET | TWQC_GETDEFAULT | TWQC_GETCURRENT;
constexpr TW_UINT16 SETTABLE = READ_ONLY | TWQC_SET | TWQC_RESET;
constexpr TW_UINT16 CONSTRAINABLE = SETTABLE | TWQC_SETCONSTRAINT;

// One TWAIN capability. An operation that its support mask lacks answers TWCC_CAPBADOPERATION and does nothing else.
class BaseCapability {
public:
    BaseCapability(const CapabilityContext& context, TW_UINT16 supportMask)
        : m_context(context), m_supportMask(supportMask) {}
    BaseCapability(const BaseCapability&) = delete;
    virtual ~BaseCapability() = default;

    TwainResult get(TW_CAPABILITY& capability);
    TwainResult getCurrent(TW_CAPABILITY& capability);
    TwainResult getDefault(TW_CAPABILITY& capability);
    TwainResult set(TW_CAPABILITY& capability);
    TwainResult setconstraint(TW_CAPABILITY& capability);

    // Lifts the constraint, selects the default and answers as getCurrent does. A default that the other settings do
    // not admit at present is no failure, but a step that the scanner refused is.
    TwainResult reset(TW_CAPABILITY& capability);

    // The same as part of the reset of all capabilities, where nobody waits for an answer.
    void reset();

    // Takes back an answer that the application is not going to get.
    virtual void discardAnswer(TW_CAPABILITY& capability);

    // The support mask, or 0 while the capability is unavailable.
    TW_UINT16 querySupport() { return isUnavailable() ? 0 : m_supportMask; }

protected:
    const CapabilityContext& context() const { return m_context; }

    virtual TwainResult getTwainContainer(TW_CAPABILITY& capability) { return answerCurrent(capability); }
    virtual TwainResult answerCurrent(TW_CAPABILITY& capability) = 0;
    virtual TwainResult answerDefault(TW_CAPABILITY& capability) = 0;
    virtual TwainResult setFromTwainValue(const TW_CAPABILITY& capability) = 0;
    virtual TwainResult setconstraintFromTwainValue(const TW_CAPABILITY& capability) {
        return setFromTwainValue(capability);
    }
    virtual TwainResult restoreDefault() = 0;
    virtual bool isUnavailable() { return false; }

private:
    bool supports(TW_UINT16 operation) const { return (m_supportMask & operation) != 0; }

    const CapabilityContext& m_context;
    const TW_UINT16 m_supportMask;
};

// A capability with one current value: what one-value, enumeration and range capabilities share.
//
// It has two values, which need not agree. The stored value is the one last selected through the capability. The live
// value is the adaptor's, and moves whenever the profile does. Without an adaptor they are the same.
template <class T>
class GenericCapability : public BaseCapability {
public:
    using Adaptor = std::unique_ptr<BaseAdaptor<T>>;

    GenericCapability(const CapabilityContext& context, ItemType<T> type, TW_UINT16 supportMask, Adaptor adaptor)
        : BaseCapability(context, supportMask), m_type(type), m_adaptor(std::move(adaptor)) {}

    // Any thread may read an enumeration's stored value.
    virtual T storedValue() const = 0;

    // Reads and logs the stored value.
    T loggedStoredValue() const;

    // Reads and logs the live value.
    TwainResult currentValue(T& value);

    // Only for a capability that has one.
    BaseAdaptor<T>& adaptor() const { return *m_adaptor; }

protected:
    const ItemType<T>& type() const { return m_type; }
    ContainerBuilder<T> builder(TW_CAPABILITY& capability) const;

    // The item at `offset` of the application's container, if that has the right item type.
    std::optional<T> receiveItem(const TW_CAPABILITY& capability, size_t offset) const;

    TwainResult liveValue(T& value);

    // The first and the last step of selecting a value. Between them each container checks and stores it.
    TwainResult validate(T& value, Cause cause);
    TwainResult apply(const T& value, Cause cause);

    // What stands before the current value in the log.
    virtual const char* currentLabel() const { return " Value: "; }

    TwainResult answerCurrent(TW_CAPABILITY& capability) override;
    bool isUnavailable() override { return m_adaptor && m_adaptor->isUnavailable(); }

private:
    const ItemType<T> m_type;
    const Adaptor m_adaptor;
};

extern template class GenericCapability<Number>;
extern template class GenericCapability<float>;
extern template class GenericCapability<std::string>;
extern template class GenericCapability<TW_HANDLE>;

} // namespace kestra::twain
