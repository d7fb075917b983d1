/*
 * Selects profiles stored in the scanner and gives access to the counters. A non-empty internal
 * profile name marks a stored profile as being in force, and that decides whether a counter goes
 * to the scanner at once or only into the profile.
 */
#include "TW_DS/adaptors/profile_adaptors.h"

#include "TW_DS/log.h"

namespace kestra::twain {

TwainResult ProfileSelectAdapter::get(std::string& value) {
    value = profiles().getProfileName();
    return success();
}

TwainResult ProfileSelectAdapter::set(const std::string& value, Cause cause) {
    const bool isReset = cause == Cause::Reset;
    std::string name = value;
    // A reset ignores the given value and asks the scanner for the name to select.
    if (isReset && scanner().GetScannerSetupRemoteName(name) != 0)
        return OPERATION_ERROR;
    // The order matters: the scanner switches first, then its profile is fetched, then selected
    // here. The first non-zero code skips the remaining steps.
    if (scanner().SelectScannerSetup(name) != 0 || profiles().fetchProfile() != 0 ||
        profiles().selectProfile(name, isReset) != 0)
        return OPERATION_ERROR;
    return success();
}

TwainResult GetProfileTypeAdapter::get(Number& value) {
    value = !profiles().internalProfileName().empty();
    return success();
}

TwainResult CounterAdaptor::get(Number& value) {
    value = profile().counter[m_index].value;
    return success();
}

TwainResult CounterAdaptor::set(const Number& value, Cause) {
    if (!profiles().internalProfileName().empty()) {
        // Sent before the profile is changed, so after a failure the profile keeps its old value.
        const uint32_t code = scanner().SetCounter(static_cast<uint32_t>(m_index), static_cast<uint32_t>(value));
        if (code != 0) {
            logError("Could not set counter value of id ", m_index, " to ", value, "-> ", code);
            return OPERATION_ERROR;
        }
    }
    profile().counter[m_index].value = static_cast<int>(value);
    return success();
}

TwainResult CounterNextAdaptor::get(Number& value) {
    value = m_counter.mode == EnumCounterMode::NEXT;
    return success();
}

TwainResult CounterNextAdaptor::set(const Number& value, Cause) {
    m_counter.mode = value != 0 ? EnumCounterMode::NEXT : EnumCounterMode::CURRENT;
    return success();
}

} // namespace kestra::twain
