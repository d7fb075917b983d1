// The stamps that the scanner puts into each side's images.
#include "TW_DS/adaptors/printer_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Offers one switch for the stamps and then, for each side, when a stamp starts and stops, its
// text and look, and its place. The switch works through an adaptor, while the other rows reach
// straight into that side's entry in the profile's annotations.
void addBatesStamps(Rows& table) {
    // Outside the loop and without a side, so there is a single switch and not one for each stamp.
    // The adaptor's kind tells it which annotations are meant.
    table.oneValue(KESCAP_BS_ON, item::UINT8, SETTABLE, 0,
                   table.adaptor<AnnotationsEnableAdaptor>(AnnotationsEnableAdaptor::Kind::BatesStamps));

    for (const size_t side : {FRONT_SIDE, BACK_SIDE}) {
        ProfileAnnotationsBatesStamp& stamp = table.profile().annotations.bates[side];
        // OF_SIDE picks the side's capability from the part of the name that both sides share, so
        // a row added here needs a front and a rear number.
        table.code(OF_SIDE(side, BS_START_AT), SETTABLE, 0, stamp.startAt);
        table.code(OF_SIDE(side, BS_STOP_AT), SETTABLE, 0, stamp.stopAt);
        table.code(OF_SIDE(side, BS_START_ONCE_AT), SETTABLE, 0, stamp.startOnceAt);
        table.code(OF_SIDE(side, BS_STOP_ONCE_AT), SETTABLE, 0, stamp.stopOnceAt);
        table.code(OF_SIDE(side, BS_START_NEXT_AT), SETTABLE, 0, stamp.startNextAt);
        table.code(OF_SIDE(side, BS_STOP_NEXT_AT), SETTABLE, 0, stamp.stopNextAt);

        table.oneValue(OF_SIDE(side, BS_TEXT), item::STR255, CONSTRAINABLE, "", stamp.text);
        table.code(OF_SIDE(side, BS_FONT), SETTABLE, 1, stamp.font);
        table.range(OF_SIDE(side, BS_FONT_SIZE), item::UINT8, SETTABLE, {4, 20}, 10, stamp.fontSize);
        table.range(OF_SIDE(side, BS_FONT_DENSITY), item::UINT8, SETTABLE, {0, 100}, 100, stamp.density);
        // By default the text has the full density of 100 and its background has 0.
        table.range(OF_SIDE(side, BS_BACK_DENSITY), item::UINT8, SETTABLE, {0, 100}, 0, stamp.densityBg);
        table.color(OF_SIDE(side, BS_TEXT_COL), SETTABLE, BLACK, stamp.color);
        table.color(OF_SIDE(side, BS_BACK_COL), SETTABLE, WHITE, stamp.colorBg);

        table.code(OF_SIDE(side, BS_REF_CORNER), SETTABLE, 3, stamp.refEdge);
        table.code(OF_SIDE(side, BS_ROTATION), SETTABLE, 0, stamp.rotation);
        table.range(OF_SIDE(side, BS_HORZ_OFFS), item::UINT32, SETTABLE, {0, MAX_WIDTH}, 0, stamp.hori);
        table.range(OF_SIDE(side, BS_VERT_OFFS), item::UINT32, SETTABLE, {0, MAX_LENGTH}, 0, stamp.verti);
    }
}

} // namespace kestra::twain
