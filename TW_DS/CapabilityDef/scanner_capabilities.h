// The capabilities that the scanner's control messages fill, on the API's threads.
#pragma once

#include "TW_DS/CapabilityDef/enumeration_capability.h"
#include "TW_DS/CapabilityDef/one_value_capability.h"

#include <kestra/twain_custom.h>

#include <atomic>

namespace kestra::twain {

// The names of the profiles that can be selected. Any thread may call the functions declared here.
class CapScannerProfileGetList final : public EnumerationCapability<std::string> {
public:
    static constexpr TW_UINT16 NUMBER = KESCAP_SCANNER_PROFILE;

    CapScannerProfileGetList(const CapabilityContext& context, Adaptor adaptor);

    // A refresh is one `clear`, one `addInternalProfile` for each name, and one `selectRemoteEntry`.
    void clear();
    void addInternalProfile(const std::string& name);

    // Makes the scanner's remote profile the default, or the first entry if that is not listed.
    void selectRemoteEntry();

    bool isListed(const std::string& name);
};

// The number of the last scanner error. Reading it clears it.
class CapScannerError final : public OneValueCapability<Number> {
public:
    static constexpr TW_UINT16 NUMBER = KESCAP_INTF_SCANNER_ERR;

    explicit CapScannerError(const CapabilityContext& context);

    // For any thread.
    void report(TW_UINT16 number) { m_lastError = number; }

private:
    class ErrorAdaptor;

    std::atomic<TW_UINT16> m_lastError = 0;
};

} // namespace kestra::twain
