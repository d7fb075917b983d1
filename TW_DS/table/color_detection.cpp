// Letting the scanner choose a side's stream, on events or by detecting colour.
#include "TW_DS/adaptors/content_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {
namespace {

// Ties the choice of a side's stream to the profile in two parts, one for the switches and events
// that change the stream and one for the criteria by which colour is detected. addColorDetection
// runs both parts for the front and then for the rear. Most rows reach straight into the side's
// stream control, but the mode and the handling of images go through adaptors, because they are
// not simply one field each.
void addStreamControl(Rows& table, size_t side) {
    ProfileSide& streams = table.profile().sides[side];
    ProfileStreamControl& control = streams.streamControl;
    // The adaptor gets the whole side and not just its stream control. Only the kind tells the two
    // flags below apart, so a change to the adaptor concerns both.
    const auto mode = [&](ColorDetectionMode::Kind kind) { return table.adaptor<ColorDetectionMode>(streams, kind); };

    table.flag(OF_SIDE(side, CD_ENABLE), SETTABLE, false, mode(ColorDetectionMode::Kind::Enable));
    table.flag(OF_SIDE(side, CD_AUTOMATIC_ACTIVE), SETTABLE, false, mode(ColorDetectionMode::Kind::AutomaticActive));
    table.enumeration(OF_SIDE(side, CD_UNAPPR_IMAGE), item::UINT8, SETTABLE, {0, 1, 2}, 0,
                      table.adaptor<ColorDetectionHandling>(control));
    // The default stream is a code of its own, 3, whereas the events below all start at 0.
    table.code(OF_SIDE(side, CD_DFLT_STREAM), SETTABLE, 3, control.defaultStream);
    table.code(OF_SIDE(side, CD_TOGGLE_TO), SETTABLE, 0, control.toggleTo);
    table.code(OF_SIDE(side, CD_TOGGLE_AT), SETTABLE, 0, control.toggleEvent);
    // Colour, gray and bitonal each have three events in the same order: from here on, for the
    // current image, and for the next. Keep number and field in step, since a mix-up between them
    // would still compile.
    table.code(OF_SIDE(side, CD_C_AT), SETTABLE, 0, control.color);
    table.code(OF_SIDE(side, CD_C_CURR_AT), SETTABLE, 0, control.currentColor);
    table.code(OF_SIDE(side, CD_C_NEXT_AT), SETTABLE, 0, control.nextColor);
    table.code(OF_SIDE(side, CD_G_AT), SETTABLE, 0, control.gray);
    table.code(OF_SIDE(side, CD_G_CURR_AT), SETTABLE, 0, control.currentGray);
    table.code(OF_SIDE(side, CD_G_NEXT_AT), SETTABLE, 0, control.nextGray);
    table.code(OF_SIDE(side, CD_B_AT), SETTABLE, 0, control.bitonal);
    table.code(OF_SIDE(side, CD_B_CURR_AT), SETTABLE, 0, control.currentBitonal);
    table.code(OF_SIDE(side, CD_B_NEXT_AT), SETTABLE, 0, control.nextBitonal);
    table.code(OF_SIDE(side, CD_AT), SETTABLE, 0, control.detectionOn);
}

void addCriteria(Rows& table, size_t side) {
    ProfileStreamControl& control = table.profile().sides[side].streamControl;

    // The three criteria start at 1 and can be constrained by the application, unlike the limits
    // that follow.
    table.code(OF_SIDE(side, CD_BKGRD_COLORED), CONSTRAINABLE, 1, control.backgroundColored);
    table.code(OF_SIDE(side, CD_ANY_COLOR), CONSTRAINABLE, 1, control.anyColor);
    table.code(OF_SIDE(side, CD_UNSAFE_BIN), CONSTRAINABLE, 1, control.unsafeBinarization);
    table.range(OF_SIDE(side, CD_COLOR_THRESHOLD), item::UINT8, SETTABLE, {1, 20}, 2, control.colorThreshold);
    table.range(OF_SIDE(side, CD_COLOR_SENSITIVITY), item::UINT8, SETTABLE, {10, 50}, 20, control.colorSensitivity);
    table.flag(OF_SIDE(side, CD_LUM_DEPENDENCY), SETTABLE, false, control.luminanceDependency);
    // Has the same range as the colour threshold, 1 to 20, but starts at 10 instead of 2.
    table.range(OF_SIDE(side, CD_BIN_THRESHOLD), item::UINT8, SETTABLE, {1, 20}, 10, control.binarizationThreshold);
    // All four margins run from 0 to 1500 and start at 150, as they do for blank pages, but are
    // stored separately.
    table.range(OF_SIDE(side, CD_MARGIN_TOP), item::UINT16, SETTABLE, {0, 1500}, 150, control.marginTop);
    table.range(OF_SIDE(side, CD_MARGIN_LEFT), item::UINT16, SETTABLE, {0, 1500}, 150, control.marginLeft);
    table.range(OF_SIDE(side, CD_MARGIN_RIGHT), item::UINT16, SETTABLE, {0, 1500}, 150, control.marginRight);
    table.range(OF_SIDE(side, CD_MARGIN_BOTTOM), item::UINT16, SETTABLE, {0, 1500}, 150, control.marginBottom);
}

} // namespace

void addColorDetection(Rows& table) {
    for (const size_t side : {FRONT_SIDE, BACK_SIDE}) {
        addStreamControl(table, side);
        addCriteria(table, side);
    }
}

} // namespace kestra::twain
