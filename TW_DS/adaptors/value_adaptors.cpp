/*
 * Holds capability values in the adaptor itself instead of the profile. One kind takes any value,
 * the other only those in its list.
 */
#include "TW_DS/adaptors/value_adaptors.h"

#include "TW_DS/CapabilityDef/value_list.h"

namespace kestra::twain {

TwainResult StoreAdaptor::get(Number& value) {
    value = m_value;
    return success();
}

TwainResult StoreAdaptor::set(const Number& value, Cause) {
    m_value = value;
    return success();
}

TwainResult PredefValueAdaptor::get(Number& value) {
    value = m_value;
    return success();
}

TwainResult PredefValueAdaptor::set(const Number& value, Cause) {
    // A refused value leaves the previous one in force.
    if (!contains(m_accepted, value))
        return BAD_VALUE;
    m_value = value;
    return success();
}

} // namespace kestra::twain
