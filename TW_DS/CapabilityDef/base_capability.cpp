/*
 * Checks each TWAIN operation against the support mask and supplies the steps that single-value
 * capabilities share. A public operation tests its bit and then calls a virtual method, so the
 * container classes need no test of their own. A read takes the adaptor's live value, or the
 * stored one where there is no adaptor. Selecting is split into validate and apply, and the
 * subclass has to store the value between the two.
 */
#include "TW_DS/CapabilityDef/base_capability.h"

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/log.h"

namespace kestra::twain {

namespace {

constexpr TwainResult BAD_OPERATION = failure(TWCC_CAPBADOPERATION);

} // namespace

TwainResult BaseCapability::get(TW_CAPABILITY& capability) {
    if (!supports(TWQC_GET))
        return BAD_OPERATION;
    // Remains in place if the read fails before a container is built; otherwise the builder puts
    // the real type here.
    capability.ConType = TWON_DONTCARE16;
    return getTwainContainer(capability);
}

TwainResult BaseCapability::getCurrent(TW_CAPABILITY& capability) {
    return supports(TWQC_GETCURRENT) ? answerCurrent(capability) : BAD_OPERATION;
}

TwainResult BaseCapability::getDefault(TW_CAPABILITY& capability) {
    return supports(TWQC_GETDEFAULT) ? answerDefault(capability) : BAD_OPERATION;
}

TwainResult BaseCapability::set(TW_CAPABILITY& capability) {
    return supports(TWQC_SET) ? setFromTwainValue(capability) : BAD_OPERATION;
}

TwainResult BaseCapability::setconstraint(TW_CAPABILITY& capability) {
    logTrace("setconstraint");
    if (!supports(TWQC_SETCONSTRAINT))
        return BAD_OPERATION;
    logTrace("setconstraint, setconstraint");
    return setconstraintFromTwainValue(capability);
}

TwainResult BaseCapability::reset(TW_CAPABILITY& capability) {
    if (!supports(TWQC_RESET))
        return BAD_OPERATION;
    // Only OPERATION_ERROR ends the reset here. After BAD_VALUE, for instance, the application
    // still gets the current value, provided that the mask has TWQC_GETCURRENT too.
    return restoreDefault() == OPERATION_ERROR ? OPERATION_ERROR : getCurrent(capability);
}

void BaseCapability::reset() {
    if (supports(TWQC_RESET))
        restoreDefault();
}

void BaseCapability::discardAnswer(TW_CAPABILITY& capability) {
    m_context.memory.free(capability.hContainer);
    // Without this the application would be left holding a handle to freed memory.
    capability.hContainer = nullptr;
}

template <class T>
T GenericCapability<T>::loggedStoredValue() const {
    T value = storedValue();
    logInfo(currentLabel(), m_type.valueToString(value));
    return value;
}

template <class T>
TwainResult GenericCapability<T>::currentValue(T& value) {
    const TwainResult result = liveValue(value);
    logInfo(currentLabel(), m_type.valueToString(value));
    return result;
}

template <class T>
ContainerBuilder<T> GenericCapability<T>::builder(TW_CAPABILITY& capability) const {
    return {context().memory, capability, m_type};
}

template <class T>
std::optional<T> GenericCapability<T>::receiveItem(const TW_CAPABILITY& capability, size_t offset) const {
    const ReceivedContainer container(context().memory, capability, m_type);
    if (!container.usable())
        return std::nullopt;
    return container.item(offset);
}

template <class T>
TwainResult GenericCapability<T>::liveValue(T& value) {
    if (!m_adaptor) {
        value = storedValue();
        return success();
    }
    T live{};
    const TwainResult result = m_adaptor->get(live);
    // The caller's value is replaced even if the adaptor failed, so the result must be tested
    // before the value is used.
    value = m_type.narrow(std::move(live));
    return result;
}

template <class T>
TwainResult GenericCapability<T>::validate(T& value, Cause cause) {
    if (cause != Cause::Reset)
        logInfo(" Value: ", m_type.valueToString(value));
    // The adaptor may change `value` in place, so the caller must store and apply what comes back,
    // not what was asked for.
    return m_adaptor ? m_adaptor->validate(value) : success();
}

template <class T>
TwainResult GenericCapability<T>::apply(const T& value, Cause cause) {
    if (!m_adaptor)
        return success();
    const TwainResult result = m_adaptor->set(value, cause);
    // CHECK_STATUS is not equal to success(), so a value that was set with reservations is
    // returned without a call to `changed`.
    if (result == success())
        m_adaptor->changed(value);
    return result;
}

template <class T>
TwainResult GenericCapability<T>::answerCurrent(TW_CAPABILITY& capability) {
    T value{};
    const TwainResult result = currentValue(value);
    return result.failed() ? result : builder(capability).buildOneValue(value);
}

// The template bodies are in a source file, so a further value type needs a line here and its
// extern twin in the header.
template class GenericCapability<Number>;
template class GenericCapability<float>;
template class GenericCapability<std::string>;
template class GenericCapability<TW_HANDLE>;

} // namespace kestra::twain
