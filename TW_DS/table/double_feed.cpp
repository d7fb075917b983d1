// Detecting double feeds, and what the scanner does about one.
#include "TW_DS/adaptors/detector_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Ties double feed detection to the profile's scanner section: whether it is on, how the scanner
// reacts, which events turn it off and on, and which area and sensors it uses. Only the reaction
// goes through an adaptor.
void addDoubleFeed(Rows& table) {
    ProfileScanner& scanner = table.profile().scanner;

    table.flag(KESCAP_DF_DETECTION_ON, SETTABLE, true, scanner.dfDetectionOnDefault);
    // The allowed codes have a gap: 2 is not among them, which is why they are listed and not
    // given as a range.
    table.enumeration(KESCAP_DF_REACTION, item::UINT8, SETTABLE, {0, 1, 3, 4}, 1, table.adaptor<DfReactionAdaptor>());
    table.flag(KESCAP_DF_STOP_AT_INPUT, SETTABLE, true, scanner.stopAtInput);
    table.flag(KESCAP_DF_CONT_AFTER_DELETE, SETTABLE, false, scanner.continueAfterDelete);
    table.flag(KESCAP_DF_HOLD_AT_OUTPUT, SETTABLE, true, scanner.holdDFSheetatOutput);
    table.flag(KESCAP_DF_SHOW_ASK_IMG, SETTABLE, true, scanner.dfShowAskImages);
    table.code(KESCAP_DF_DEACTIVATE_AT, SETTABLE, 0, scanner.deactivateEvent);
    table.code(KESCAP_DF_ACTIVATE_AT, SETTABLE, 0, scanner.activateEvent);
    table.code(KESCAP_DF_DEACTIVATE_NEXT_AT, SETTABLE, 0, scanner.deactivateNextEvent);

    // A profile can hold a longer area than an application can set.
    table.range(KESCAP_DF_ASTART, item::UINT16, SETTABLE, {0, 3175}, 0, scanner.areaStart);
    // Start and stop default to 0 and 3000, a little short of the highest value, 3175. Neither row
    // compares itself with the other.
    table.range(KESCAP_DF_ASTOP, item::UINT16, SETTABLE, {0, 3175}, 3000, scanner.areaStop);
    table.code(KESCAP_DF_VERIFY, SETTABLE, 1, scanner.dfVerifications);
    // Each of the five sensors has its own field and starts at 0, so one can be changed without
    // touching the others.
    table.code(KESCAP_DF_OUTERLEFT, SETTABLE, 0, scanner.outerLeftSensor);
    table.code(KESCAP_DF_LEFT, SETTABLE, 0, scanner.leftSensor);
    table.code(KESCAP_DF_CENTER, SETTABLE, 0, scanner.centerSensor);
    table.code(KESCAP_DF_RIGHT, SETTABLE, 0, scanner.rightSensor);
    table.code(KESCAP_DF_OUTERRIGHT, SETTABLE, 0, scanner.outerRightSensor);
}

} // namespace kestra::twain
