// Detecting staples, and sheets that are damaged, skewed or of the wrong size.
#include "TW_DS/adaptors/detector_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addIntegrity(Rows& table) {
    // A reference and not a copy, because the rows take these fields as the place where their
    // values live.
    ProfileScanner& scanner = table.profile().scanner;

    table.flag(KESCAP_STAPLE_LEFT_ENABLE, SETTABLE, true, scanner.enableStapleLeft);
    table.flag(KESCAP_STAPLE_RIGHT_ENABLE, SETTABLE, true, scanner.enableStapleRight);
    table.flag(KESCAP_STAPLE_STOP_AT_INPUT, SETTABLE, true, scanner.stopStapleAtInput);

    table.flag(KESCAP_INTG_ENABLE, SETTABLE, false, scanner.intDetectionOnDefault);
    table.code(KESCAP_INTG_DEACTIVATE_AT, SETTABLE, 0, scanner.intDeactivateEvent);
    table.code(KESCAP_INTG_ACTIVATE_AT, SETTABLE, 0, scanner.intActivateEvent);
    table.code(KESCAP_INTG_DEACTIVATE_NEXT_AT, SETTABLE, 0, scanner.intDeactivateNextEvent);
    table.code(KESCAP_INTG_REACTION, SETTABLE, 0, scanner.intReactionToDetection);
    table.range(KESCAP_INTG_THRESHOLD, item::UINT8, SETTABLE, {0, 255}, 40, scanner.intThreshold);
    // Widths and heights share the lower limit of 600 but end at MAX_WIDTH and MAX_LENGTH. The
    // defaults accept widths from 600 to 3000 and heights from 600 to 2200.
    table.range(KESCAP_INTG_FORMAT_WIDTH_MIN, item::UINT32, SETTABLE, {600, MAX_WIDTH}, 600, scanner.intMinFormatW);
    table.range(KESCAP_INTG_FORMAT_WIDTH_MAX, item::UINT32, SETTABLE, {600, MAX_WIDTH}, 3000, scanner.intMaxFormatW);
    table.range(KESCAP_INTG_FORMAT_HEIGHT_MIN, item::UINT32, SETTABLE, {600, MAX_LENGTH}, 600, scanner.intMinFormatH);
    table.range(KESCAP_INTG_FORMAT_HEIGHT_MAX, item::UINT32, SETTABLE, {600, MAX_LENGTH}, 2200, scanner.intMaxFormatH);
    // The third number is the step, so the values run 0, 10, 20 and so on up to 220, which is also
    // the default.
    table.range(KESCAP_INTG_SKEW_MAX, item::UINT16, SETTABLE, {0, 220, 10}, 220, scanner.intMaxSkew);
    table.range(KESCAP_INTG_DAMAGE_DEPTH, item::UINT32, SETTABLE, {0, MAX_LENGTH}, 30, scanner.intMinDamageDepth);
    table.range(KESCAP_INTG_DUST_TOLERANCE, item::UINT32, SETTABLE, {0, MAX_WIDTH}, 1, scanner.intDustTolerance);
    // codesUpTo includes its last number, so the list may hold the eight codes 0 to 7. It is empty
    // by default, and an adaptor takes the place that a single field has in the rows above.
    table.array(KESCAP_INTG_DETECT, SETTABLE, codesUpTo(7), {}, table.adaptor<IntegrityDetectAdaptor>());
}

} // namespace kestra::twain
