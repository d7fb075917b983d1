// How the scanner and the data source behave towards the application.
#include "TW_DS/CapabilityDef/scanner_capabilities.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addInterfacing(Rows& table) {
    ProfileInterfacing& interfacing = table.profile().interfacing;
    const std::string imageOrder(DEFAULT_IMAGE_ORDER);

    table.flag(KESCAP_INTF_LEN_CTRL_ON, SETTABLE, false, interfacing.ifEnableLc);
    table.flag(KESCAP_INTF_ERRHDL_ON_SC_ON, SETTABLE, true, interfacing.ifError);
    // The two values are written out here, whereas a code row would take them from the type of its
    // field.
    table.enumeration(KESCAP_INTF_NOPAPER_RESPONSE, item::UINT8, SETTABLE, {0, 1}, 0, interfacing.ifResponse);
    table.flag(KESCAP_INTF_AUTOSTART, SETTABLE, false, interfacing.ifAutoStart);
    // A text row has no list of values. Its default is the same constant that the source uses as
    // its image order.
    table.oneValue(KESCAP_INTF_IMAGE_ORDER, item::STR32, CONSTRAINABLE, imageOrder, interfacing.ifImageOrder);
    table.range(KESCAP_INTF_WAIT_FOR_PAP, item::UINT16, SETTABLE, {0, 60}, 10, interfacing.ifWait);
    table.special<CapScannerError>();
    // The row names no place for its value, so none of the interfacing fields follows it.
    table.flag(KESCAP_ENDXFER_NOWAIT, SETTABLE, false);
}

} // namespace kestra::twain
