// How each side's bitonal image is made.
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Ties each side's bitonal settings to that side's stream in the profile. There are two sets of
// the same five kinds of values, apart from the pixel filter, which exists once, and the extended
// mode stands between them.
void addBitonal(Rows& table) {
    for (const size_t side : {FRONT_SIDE, BACK_SIDE}) {
        ProfileStreamBitonal& stream = table.profile().sides[side].bitonal;
        table.range(OF_SIDE(side, B_OUTLINING), item::UINT8, SETTABLE, {0, 255}, 50, stream.outlining);
        table.range(OF_SIDE(side, B_BRIGHTNESS), item::UINT8, SETTABLE, {0, 255}, 200, stream.brightness);
        table.range(OF_SIDE(side, B_CONTRAST), item::UINT8, SETTABLE, {0, 255}, 30, stream.contrast);
        table.flag(OF_SIDE(side, B_DISABLE_DYNAMIC), SETTABLE, false, stream.disableDynamic);
        table.code(OF_SIDE(side, B_PIXELFILTER), SETTABLE, 1, stream.pixelFilter);

        // The one rear capability whose name breaks the pattern.
        const TW_UINT16 extended = side == FRONT_SIDE ? KESCAP_F_B_EXTENDED : KESCAP_FR_B_EXTENDED;
        // Takes the number chosen above instead of OF_SIDE, which can only build names that follow
        // the pattern.
        table.code(extended, SETTABLE, 0, stream.extendedBinarization);
        // The second set has its own fields but the ranges and defaults of the first: 50, 200, 30
        // and off.
        table.range(OF_SIDE(side, B_OUTLINING_2), item::UINT8, SETTABLE, {0, 255}, 50, stream.outlining2);
        table.range(OF_SIDE(side, B_BRIGHTNESS_2), item::UINT8, SETTABLE, {0, 255}, 200, stream.brightness2);
        table.range(OF_SIDE(side, B_CONTRAST_2), item::UINT8, SETTABLE, {0, 255}, 30, stream.contrast2);
        table.flag(OF_SIDE(side, B_DISABLE_DYNAMIC_2), SETTABLE, false, stream.disableDynamic2);
    }
}

} // namespace kestra::twain
