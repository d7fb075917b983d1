// What the application is talking to, and which of the scanner's profiles is in force.
#include "TW_DS/CapabilityDef/scanner_capabilities.h"
#include "TW_DS/adaptors/device_adaptors.h"
#include "TW_DS/adaptors/profile_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Offers the versions, name and serial number for reading, and the choice of the scanner's
// profile. The first two values are constants, and the rest are answered by adaptors when they are
// asked for.
void addIdentity(Rows& table) {
    table.oneValue(CAP_CUSTOMINTERFACEGUID, item::STR255, READ_ONLY, "{3E9A5C17-B2D4-4F08-8C61-7A0E4D29B5F3}");
    table.oneValue(KESCAP_DRV_VERSION, item::UINT32, READ_ONLY, 0x0002'0002);
    table.oneValue(KESCAP_API_VERSION, item::STR64, READ_ONLY, "", table.adaptor<ApiVersionAdaptor>());
    table.oneValue(KESCAP_SCANNER_VERSION, item::STR255, READ_ONLY, "", table.adaptor<ScannerVersionAdaptor>());
    table.oneValue(KESCAP_SCANNERNAME, item::STR32, READ_ONLY, "Travon xxx", table.adaptor<ScannerNameAdaptor>());
    table.oneValue(CAP_SERIALNUMBER, item::STR255, READ_ONLY, "", table.adaptor<ScannerSerialNumberAdaptor>());

    // Uses a capability class of its own, since a list of profiles and the selection among them do
    // not fit the ordinary kinds of row.
    table.special<CapScannerProfileGetList>(table.adaptor<ProfileSelectAdapter>());
    table.flag(KESCAP_SCANNER_PROFILE_INTERNAL, READ_ONLY, false, table.adaptor<GetProfileTypeAdapter>());
}

} // namespace kestra::twain
