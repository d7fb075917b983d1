/*
 * Maintains the list of scanner profiles and hands out the scanner's last error. Names are added
 * one by one after a clear, and selectRemoteEntry has an effect only once there are some. Each
 * call takes the lock by itself, so another thread can see a half-filled list between two calls.
 */
#include "TW_DS/CapabilityDef/scanner_capabilities.h"

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/CapabilityDef/value_list.h"
#include "TW_DS/log.h"
#include "TW_DS/scanner/source_profile.h"

namespace kestra::twain {

CapScannerProfileGetList::CapScannerProfileGetList(const CapabilityContext& context, Adaptor adaptor)
    : EnumerationCapability(context, item::STR255, SETTABLE, {REMOTE_PROFILE_NAME}, REMOTE_PROFILE_NAME,
                            std::move(adaptor)) {}

void CapScannerProfileGetList::clear() {
    withState([](State& state) { state = {{}, {}, REMOTE_PROFILE_NAME, REMOTE_PROFILE_NAME}; });
}

void CapScannerProfileGetList::addInternalProfile(const std::string& name) {
    logInfo("Adding internal scanner profile ", name);
    withState([&](State& state) {
        state.allowedvalues.push_back(name);
        state.currentvalues.push_back(name);
        // The latest name added becomes the default and the stored value until selectRemoteEntry
        // chooses again.
        state.defaultValue = state.stored = name;
    });
}

void CapScannerProfileGetList::selectRemoteEntry() {
    std::string name;
    // The scanner is asked before the lock is taken, and a nonzero result falls back to
    // REMOTE_PROFILE_NAME.
    if (context().scanner.GetScannerSetupRemoteName(name) != 0)
        name = REMOTE_PROFILE_NAME;
    withState([&](State& state) {
        // An empty list has no first entry to fall back on, so the state stays as it is.
        if (!state.allowedvalues.empty())
            state.defaultValue = state.stored = contains(state.allowedvalues, name) ? name : state.allowedvalues[0];
    });
}

bool CapScannerProfileGetList::isListed(const std::string& name) {
    return withState([&](State& state) { return contains(state.allowedvalues, name); });
}

class CapScannerError::ErrorAdaptor final : public BaseAdaptor<Number> {
public:
    explicit ErrorAdaptor(CapScannerError& owner) : m_owner(owner) {}

    TwainResult get(Number& value) override {
        // Reads and clears in one step, so each error is reported once and one arriving meanwhile
        // is not lost.
        value = m_owner.m_lastError.exchange(0);
        return success();
    }

private:
    CapScannerError& m_owner;
};

// The owner is still under construction here, so the adaptor's constructor may keep the reference
// but not use it.
CapScannerError::CapScannerError(const CapabilityContext& context)
    : OneValueCapability(context, item::UINT16, READ_ONLY, 0, std::make_unique<ErrorAdaptor>(*this)) {}

} // namespace kestra::twain
