/*
 * Runs capabilities that offer a list of values, one of which is selected. The allowed list, the
 * list now on offer, the default and the stored value form one state under a mutex. A value from
 * the application is unpacked, validated, stored if it is on offer, and then applied through the
 * adaptor. A constraint first narrows the list on offer and then follows the same path, and a
 * reset widens it again. Adaptors are called outside the lock, because they may call back into
 * this capability.
 */
#include "TW_DS/CapabilityDef/enumeration_capability.h"

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/CapabilityDef/value_list.h"
#include "TW_DS/log.h"
#include "TW_DS/twain/names.h"

#include <cassert>
#include <cstddef>

namespace kestra::twain {

// Starts without a constraint, so the allowed list and the list on offer are equal, and with the
// default selected. Both lists are copies, so the assert still sees `values` whole.
template <class T>
EnumerationCapability<T>::EnumerationCapability(const CapabilityContext& context, ItemType<T> type,
                                                TW_UINT16 supportMask, std::vector<T> values, T defaultValue,
                                                std::unique_ptr<BaseAdaptor<T>> adaptor)
    : GenericCapability<T>(context, type, supportMask, std::move(adaptor)),
      m_state{values, values, defaultValue, defaultValue} {
    assert(contains(values, defaultValue));
}

template <class T>
T EnumerationCapability<T>::storedValue() const {
    const platform::Lock lock(m_mutex);
    return m_state.stored;
}

// The lookup and the write share one lock, so the list cannot be replaced between them. A refused
// value leaves the stored one as it was.
template <class T>
bool EnumerationCapability<T>::store(const T& value) {
    const platform::Lock lock(m_mutex);
    if (!contains(m_state.currentvalues, value))
        return false;
    m_state.stored = value;
    return true;
}

// Skips validate and apply, so the adaptor does not hear of the new value. It must still be on
// offer.
template <class T>
TwainResult EnumerationCapability<T>::selectStoredValue(const T& value) {
    logInfo(" Value: ", this->type().valueToString(value));
    return storeOrRefuse(value);
}

template <class T>
void EnumerationCapability<T>::replaceLists(const std::vector<T>& values) {
    const platform::Lock lock(m_mutex);
    // `values` must not be empty, since its first entry becomes both the default and the stored
    // value. Any constraint is lost, as both lists are replaced.
    m_state = {values, values, values.front(), values.front()};
}

template <class T>
TwainResult EnumerationCapability<T>::getTwainContainer(TW_CAPABILITY& capability) {
    const ItemType<T>& type = this->type();
    // Before TWAIN 2, applications expect a switch as a single value.
    if (type.twty == TWTY_BOOL && !this->context().host.twain2Pair()) {
        // The builder sets this as well, but here it also covers a live value that cannot be read.
        capability.ConType = TWON_ONEVALUE;
        return this->answerCurrent(capability);
    }

    T current{};
    if (const TwainResult result = this->currentValue(current); result.failed())
        return result;
    const T preset = defaultValue();
    // This call also updates the stored value, so answering MSG_GET is not a pure read.
    const std::vector<T> values = listCurrentValues();

    const std::string typeName = twtyName(type.twty);
    logDebug("Calling ", std::is_same_v<T, std::string> ? "specific" : "generic", " function for ", typeName);
    logDebug("Calling create getTwainContainer, Enumeration for ", typeName, "[] and ", typeName);
    for (const T& value : values)
        logDebug("value: ", type.itemToString(value));
    return this->builder(capability).buildEnumeration(values, current, preset);
}

template <class T>
TwainResult EnumerationCapability<T>::answerDefault(TW_CAPABILITY& capability) {
    return this->builder(capability).buildOneValue(defaultValue());
}

template <class T>
TwainResult EnumerationCapability<T>::setFromTwainValue(const TW_CAPABILITY& capability) {
    const TW_UINT16 containerType = capability.ConType;
    logTrace("setFromTwainValue(enum)", containerType);

    std::optional<T> value;
    if (containerType == TWON_ONEVALUE) {
        logTrace("setFromTwainValue(enum) oneValue");
        value = this->receiveItem(capability, offsetof(TW_ONEVALUE, Item));
    } else if (containerType == TWON_ENUMERATION) {
        value = receiveCurrentItem(capability);
    }
    // Covers every other container type as well as a container that could not be read.
    if (!value)
        return BAD_VALUE;
    logTrace("setFromTwainValue(enum) value ", this->type().valueToString(*value));
    return selectValue(*value);
}

template <class T>
TwainResult EnumerationCapability<T>::setconstraintFromTwainValue(const TW_CAPABILITY& capability) {
    // A single value leaves the list on offer as it is and only selects from it.
    if (capability.ConType == TWON_ONEVALUE)
        return setFromTwainValue(capability);
    if (capability.ConType != TWON_ENUMERATION)
        return BAD_VALUE;

    logTrace("Enum, setconstraint");
    const ReceivedContainer container(this->context().memory, capability, this->type());
    if (!container.usable())
        return BAD_VALUE;
    const auto values = container.items(offsetof(TW_ENUMERATION, ItemList));
    const auto currentIndex = container.template field<TW_UINT32>(offsetof(TW_ENUMERATION, CurrentIndex));
    return values ? constrainValues(*values, currentIndex) : BAD_VALUE;
}

template <class T>
TwainResult EnumerationCapability<T>::restoreDefault() {
    // The constraint is lifted and the default stored before the adaptor is asked, so both hold
    // even if it then refuses the default.
    T value = withState([](State& state) {
        state.currentvalues = state.allowedvalues;
        state.stored = state.defaultValue;
        return state.stored;
    });
    // Not looked up in the list, which is empty while the profiles are being listed anew.
    const TwainResult result = this->validate(value, Cause::Reset);
    // Only plain success goes on to the adaptor's `set`; a CHECK_STATUS from validate ends the
    // reset here too.
    return result != success() ? result : this->apply(value, Cause::Reset);
}

template <class T>
T EnumerationCapability<T>::defaultValue() {
    T value = withState([](State& state) { return state.defaultValue; });
    logInfo("   Def: ", this->type().valueToString(value));
    return value;
}

// Also moves the stored value to the live one. If that is not on offer, the stored value stays the last valid one.
template <class T>
std::vector<T> EnumerationCapability<T>::listCurrentValues() {
    T live{};
    this->liveValue(live);
    store(live);
    std::vector<T> values = withState([](State& state) { return state.currentvalues; });
    // If the live value is not on offer, indexOf gives the length of the list, and no entry is
    // marked as current.
    logValues(values, indexOf(values, live));
    return values;
}

template <class T>
void EnumerationCapability<T>::logValues(const std::vector<T>& values, size_t currentIndex) const {
    logInfo("Values: ");
    for (size_t i = 0; i < values.size(); ++i)
        logInfo(i == currentIndex ? "  cur-> " : "        ", this->type().entryToString(values[i]));
}

template <class T>
std::optional<T> EnumerationCapability<T>::receiveCurrentItem(const TW_CAPABILITY& capability) const {
    const ItemType<T>& type = this->type();
    const ReceivedContainer container(this->context().memory, capability, type);
    // `field` does not test the lock itself, so the address is checked first. The trace comes
    // before the usable test so that a wrong item type shows up in the log.
    if (container.address() != nullptr) {
        logTrace("setFromTwainValue(enum) enum", container.address(), ", ",
                 container.template field<TW_UINT16>(offsetof(TW_ENUMERATION, ItemType)), "=", type.twty);
    }
    if (!container.usable())
        return std::nullopt;

    const auto index = container.template field<TW_UINT32>(offsetof(TW_ENUMERATION, CurrentIndex));
    const auto count = container.template field<TW_UINT32>(offsetof(TW_ENUMERATION, NumItems));
    logDebug("Curindex = ", index, " num items ", count, " item size = ", type.size);
    // The first test also refuses an empty list, as no index is below 0. Together they keep the
    // index under 4096, which bounds the offset computed below.
    if (index >= count || count > container.MAX_ITEMS)
        return std::nullopt;
    // The items are packed, so index 2 with 2-byte items is read 4 bytes after the start of
    // ItemList.
    return container.item(offsetof(TW_ENUMERATION, ItemList) + index * type.size);
}

template <class T>
TwainResult EnumerationCapability<T>::constrainValues(const std::vector<T>& values, size_t currentIndex) {
    logValues(values, currentIndex);
    // The test and both changes form one step, so that no reader meets the new list with an old
    // selection. If 0, 1, 2 are allowed, a request for 0, 2 with index 1 puts 0, 2 on offer and
    // stores 2. An empty list is refused, because no index fits it.
    const bool accepted = withState([&](State& state) {
        if (currentIndex >= values.size() || !containsAll(state.allowedvalues, values))
            return false;
        state.currentvalues = values;
        state.stored = values[currentIndex];
        return true;
    });
    // Selecting the value again looks redundant, as it is already stored, but this is what takes
    // it to the adaptor.
    return accepted ? selectValue(values[currentIndex]) : BAD_VALUE;
}

// `value` is a copy because validate may replace it. The replacement is what gets looked up,
// stored and applied.
template <class T>
TwainResult EnumerationCapability<T>::selectValue(T value) {
    TwainResult result = this->validate(value, Cause::Set);
    if (result == success())
        result = storeOrRefuse(value);
    // The value is stored by now, so an adaptor that reads this capability's stored value during
    // `set` finds the new one.
    return result != success() ? result : this->apply(value, Cause::Set);
}

template <class T>
TwainResult EnumerationCapability<T>::storeOrRefuse(const T& value) {
    if (store(value))
        return success();
    logTrace("Could not find value ", this->type().valueToString(value), "in currentvalues");
    return BAD_VALUE;
}

// The bodies are compiled here only, so another value type needs its own line.
template class EnumerationCapability<Number>;
template class EnumerationCapability<float>;
template class EnumerationCapability<std::string>;

} // namespace kestra::twain
