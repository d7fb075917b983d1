/*
 * Serves a capability whose value is a list of numbers. A list from the application is unpacked
 * from its container, checked against the allowed values, stored and passed to the adaptor; a
 * reset sends the default list through the same last step. Reads ask the adaptor if there is one
 * and otherwise copy the list kept here. The mutex guards the current list alone, and the adaptor
 * is called without it.
 */
#include "TW_DS/CapabilityDef/array_capability.h"

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/CapabilityDef/value_list.h"
#include "TW_DS/log.h"
#include "TW_DS/twain/names.h"

#include <cassert>
#include <cstddef>

namespace kestra::twain {

namespace {

void logValues(const std::vector<Number>& values) {
    logInfo("Values: ");
    for (const Number value : values)
        logInfo("      ", value);
}

} // namespace

// The default list is copied from `values` before the current list takes it over by move. The
// members are declared in that order, and the reverse would leave the defaults empty.
ArrayCapability::ArrayCapability(const CapabilityContext& context, ItemType<Number> type, TW_UINT16 supportMask,
                                 std::vector<Number> allowed, std::vector<Number> values,
                                 std::unique_ptr<ArrayAdaptor> adaptor)
    : BaseCapability(context, supportMask), m_type(type), m_adaptor(std::move(adaptor)),
      m_allowedvalues(std::move(allowed)), m_defaultvalues(values), m_currentvalues(std::move(values)) {
    assert(containsAll(m_allowedvalues, m_defaultvalues));
}

TwainResult ArrayCapability::getValues(std::vector<Number>& values) const {
    TwainResult result = success();
    // Callers may pass a used vector, but the adaptor counts on an empty one.
    values.clear();
    if (m_adaptor) {
        result = m_adaptor->getValues(values);
    } else {
        const platform::Lock lock(m_mutex);
        values = m_currentvalues;
    }
    logValues(values);
    return result;
}

void ArrayCapability::store(const std::vector<Number>& values) {
    const platform::Lock lock(m_mutex);
    m_currentvalues = values;
}

// The default list changes outside the lock and is read without it elsewhere, so this must not run
// beside other calls.
void ArrayCapability::append(Number value) {
    m_defaultvalues.push_back(value);
    const platform::Lock lock(m_mutex);
    m_currentvalues.push_back(value);
}

TwainResult ArrayCapability::selectValue(const std::vector<Number>& values) {
    logValues(values);
    // One value outside the allowed list refuses the whole request before anything is stored.
    return containsAll(m_allowedvalues, values) ? apply(values) : BAD_VALUE;
}

TwainResult ArrayCapability::answerCurrent(TW_CAPABILITY& capability) {
    std::vector<Number> values;
    const TwainResult result = getValues(values);
    return result.failed() ? result : answer(capability, values);
}

TwainResult ArrayCapability::answerDefault(TW_CAPABILITY& capability) {
    logValues(m_defaultvalues);
    return answer(capability, m_defaultvalues);
}

TwainResult ArrayCapability::setFromTwainValue(const TW_CAPABILITY& capability) {
    if (capability.ConType != TWON_ARRAY)
        return BAD_VALUE;
    const ReceivedContainer container(context().memory, capability, m_type);
    if (!container.usable())
        return BAD_VALUE;
    // Holds nothing if NumItems is above MAX_ITEMS; a count of 0 gives an empty list instead,
    // which goes on to selectValue.
    const auto values = container.items(offsetof(TW_ARRAY, ItemList));
    return values ? selectValue(*values) : BAD_VALUE;
}

TwainResult ArrayCapability::restoreDefault() {
    return apply(m_defaultvalues);
}

TwainResult ArrayCapability::apply(const std::vector<Number>& values) {
    store(values);
    return m_adaptor ? m_adaptor->setValues(values) : success();
}

TwainResult ArrayCapability::answer(TW_CAPABILITY& capability, const std::vector<Number>& values) const {
    logDebug("Calling generic function for ", twtyName(m_type.twty), "[]");
    return ContainerBuilder<Number>{context().memory, capability, m_type}.buildArray(values);
}

} // namespace kestra::twain
