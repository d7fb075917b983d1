// What is done to the image of a sheet before it is split into streams.
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addPresettings(Rows& table) {
    ProfileImagePresettings& presets = table.profile().imagePresets;

    // The rows fall into three groups: the tone of the image, its borders and its resizing.
    // Borders and resizing are off by default, yet their sizes and colours have defaults of their
    // own.
    table.flag(KESCAP_MOIRE_ENABLE, SETTABLE, false, presets.enableMoireFilter);
    table.flag(KESCAP_IMAGE_ADJUSTMENT, SETTABLE, true, presets.enableImageAdjustment);
    // The three gamma rows have the same limits and the same default of 100, so a reset leaves the
    // channels equal.
    table.range(KESCAP_GAMMA_R_VAL100, item::UINT16, SETTABLE, {10, 500}, 100, presets.gammaRed);
    table.range(KESCAP_GAMMA_G_VAL100, item::UINT16, SETTABLE, {10, 500}, 100, presets.gammaGreen);
    table.range(KESCAP_GAMMA_B_VAL100, item::UINT16, SETTABLE, {10, 500}, 100, presets.gammaBlue);
    table.flag(KESCAP_GAMMA_COMP_ENABLE, SETTABLE, false, presets.enableGammaCompensation);
    table.flag(KESCAP_SRGB, SETTABLE, false, presets.sRGB);
    table.flag(KESCAP_IMAGE_OPTIMIZATION, SETTABLE, true, presets.imageOptimization);
    table.range(KESCAP_SATURATION, item::UINT8, SETTABLE, {0, 100}, 50, presets.saturation);
    table.flag(KESCAP_WHITE_BKGRD, SETTABLE, false, presets.whiteBg);

    table.flag(KESCAP_BORDERS_ENABLE, SETTABLE, false, presets.borders);
    // The item type is signed because a border may be negative, down to -1500. With the default of
    // 0 a border has no width, even when borders are switched on.
    table.range(KESCAP_BORDERS_TOP, item::INT16, SETTABLE, {-1500, 1500}, 0, presets.bordersTop);
    table.range(KESCAP_BORDERS_RIGHT, item::INT16, SETTABLE, {-1500, 1500}, 0, presets.bordersRight);
    table.range(KESCAP_BORDERS_BOTTOM, item::INT16, SETTABLE, {-1500, 1500}, 0, presets.bordersBottom);
    table.range(KESCAP_BORDERS_LEFT, item::INT16, SETTABLE, {-1500, 1500}, 0, presets.bordersLeft);
    table.flag(KESCAP_BORDERS_FLIP_BACK, SETTABLE, false, presets.bordersSwitch);
    // A colour row is a range from BLACK to WHITE over an adaptor for the field. The default is
    // the lower end of that range here, and the upper end for the resize colour.
    table.color(KESCAP_BORDERS_COLOR, SETTABLE, BLACK, presets.bordersColor);
    table.flag(KESCAP_BORDERS_COLOR_ENABLE, SETTABLE, true, presets.enableBordersColor);

    table.flag(KESCAP_RESIZE_ENABLE, SETTABLE, false, presets.resizeImage);
    table.range(KESCAP_RESIZE_HEIGHT, item::UINT32, SETTABLE, {600, MAX_LENGTH}, 1000, presets.resizeHeight);
    table.range(KESCAP_RESIZE_WIDTH, item::UINT32, SETTABLE, {600, MAX_LENGTH}, 1000, presets.resizeWidth);
    table.color(KESCAP_RESIZE_COLOR, SETTABLE, WHITE, presets.resizeColor);
}

} // namespace kestra::twain
