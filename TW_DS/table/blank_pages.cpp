// The scanner's detection of blank pages.
#include "TW_DS/adaptors/content_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Ties each side's blank page detection to the profile. The switch is a field of the side itself,
// while the thresholds, margins and sensitivity belong to the detection settings within it.
void addBlankPages(Rows& table) {
    for (const size_t side : {FRONT_SIDE, BACK_SIDE}) {
        ProfileSide& streams = table.profile().sides[side];
        ProfileStreamBlankPageDetection& detection = streams.blankPageDetection;
        table.flag(OF_SIDE(side, BPD_ENABLE), SETTABLE, false, streams.enabledBlankPageDetection);
        table.range(OF_SIDE(side, BPD_MARK_THRESHOLD), item::UINT16, SETTABLE, {0, 100}, 50, detection.markThres);
        // The only row here that goes through an adaptor, which gets the whole detection record
        // and not one field. The default of 25 lies below the 50 for marking.
        table.range(OF_SIDE(side, BPD_DEL_THRESHOLD), item::UINT16, SETTABLE, {0, 100}, 25,
                    table.adaptor<BlankPageDelete>(detection));
        table.range(OF_SIDE(side, BPD_MARGIN_TOP), item::UINT16, SETTABLE, {0, 1500}, 150, detection.marginTop);
        table.range(OF_SIDE(side, BPD_MARGIN_LEFT), item::UINT16, SETTABLE, {0, 1500}, 150, detection.marginLeft);
        table.range(OF_SIDE(side, BPD_MARGIN_RIGHT), item::UINT16, SETTABLE, {0, 1500}, 150, detection.marginRight);
        table.range(OF_SIDE(side, BPD_MARGIN_BOTTOM), item::UINT16, SETTABLE, {0, 1500}, 150, detection.marginBottom);
        // Starts at 10 and not at 0 like the thresholds, so a sensitivity of 0 is outside the
        // range.
        table.range(OF_SIDE(side, BPD_SENSITIVITY), item::UINT8, SETTABLE, {10, 100}, 50, detection.sensitivity);
        table.flag(OF_SIDE(side, BPD_AREA_DEPENDENCY), SETTABLE, true, detection.areaDependency);
    }
}

} // namespace kestra::twain
