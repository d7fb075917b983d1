// How sheets move through the scanner, and when it pauses.
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addTransport(Rows& table) {
    // The defaults below differ from code to code, so check them when the codes of a field's type
    // are renumbered.
    ProfileScanner& scanner = table.profile().scanner;

    table.code(KESCAP_SCANSPEED, SETTABLE, 2, scanner.scanSpeed);
    table.code(KESCAP_SCANSTOP_EVENT, SETTABLE, 0, scanner.scanPauseEvent);
    // Counting starts at 1, so a zero is outside the limits. With the default of 1 the value means
    // each sheet.
    table.range(KESCAP_NTH_SHEET_VALUE, item::UINT16, SETTABLE, {1, 9999}, 1, scanner.scanPauseNthSheetValue);
    table.code(KESCAP_INHOPPER_DOWN, SETTABLE, 2, scanner.inputHopperDownat);
    table.flag(KESCAP_OPT_GAP, SETTABLE, true, scanner.optimizeGap);
    table.range(KESCAP_FEED_GAP, item::UINT16, SETTABLE, {0, 1000}, 0, scanner.feedingGap);
    table.range(KESCAP_FEED_LAG, item::UINT8, SETTABLE, {1, 60}, 4, scanner.manualFeedLag);
    // The two lengths share the limits 600 to 5000. The defaults are 600, the lowest value, and
    // 2500.
    table.range(KESCAP_SHORTER_THAN, item::UINT16, SETTABLE, {600, 5000}, 600, scanner.shorterThan);
    table.range(KESCAP_LONGER_THAN, item::UINT16, SETTABLE, {600, 5000}, 2500, scanner.longerThan);
    table.flag(KESCAP_BLACK_PAGES_PERMITTED, SETTABLE, false, scanner.permitBlackPages);
    // The one row here that is CONSTRAINABLE, so an application may also narrow its values.
    table.flag(KESCAP_VALID_AT_OUTPUT, CONSTRAINABLE, false, scanner.validAtOutput);
    table.flag(KESCAP_HSSA_ENABLE, SETTABLE, true, scanner.useHsStackerArm);
    table.code(KESCAP_EJECTMODE, SETTABLE, 1, scanner.ejectMode);
    table.code(KESCAP_OUTHOPPER_SENSOR, SETTABLE, 0, scanner.outputHopperSensor);
}

} // namespace kestra::twain
