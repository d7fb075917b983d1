// The three filters that erase a range of colours, and what takes their place.
#include "TW_DS/adaptors/image_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Ties each erase filter to its own record in the profile, and then adds the fill colour and the
// choice of stream and side, which exist once and serve all the filters together.
void addDropOut(Rows& table) {
    ProfileFilterSettings& settings = table.profile().filterSettings;

    for (size_t index = 0; index < ERASE_FILTER_COUNT; ++index) {
        ProfileEraseFilter& filter = settings.eraseFilter[index];
        // Gets the filter's index and not a field, so the adaptor has to find the filter by
        // itself. The order of the filters must therefore stay that of the profile.
        table.flag(OF_FILTER(index, ENABLE), SETTABLE, false, table.adaptor<DropOutEnableAdaptor>(index));
        table.code(OF_FILTER(index, COLOR), SETTABLE, 0, filter.filterColor);
        table.color(OF_FILTER(index, USER_COLOR), SETTABLE, GREEN, filter.userColor);
        // Both ends of the hue start at 18, a single value, while saturation spans 50 to 255 and
        // luminance 20 to 255.
        table.range(OF_FILTER(index, HUE_MIN), item::UINT16, SETTABLE, {0, 360}, 18, filter.rangeHueMin);
        table.range(OF_FILTER(index, HUE_MAX), item::UINT16, SETTABLE, {0, 360}, 18, filter.rangeHueMax);
        table.range(OF_FILTER(index, SAT_MIN), item::UINT8, SETTABLE, {0, 255}, 50, filter.rangeSatMin);
        table.range(OF_FILTER(index, SAT_MAX), item::UINT8, SETTABLE, {0, 255}, 255, filter.rangeSatMax);
        table.range(OF_FILTER(index, LUM_MIN), item::UINT8, SETTABLE, {0, 255}, 20, filter.rangeLumaMin);
        table.range(OF_FILTER(index, LUM_MAX), item::UINT8, SETTABLE, {0, 255}, 255, filter.rangeLumaMax);
    }

    table.flag(KESCAP_COLFILL_ENABLE, SETTABLE, false, settings.enableFillColor);
    table.color(KESCAP_COLFILL_COLOR, SETTABLE, WHITE, settings.fillColor);
    table.code(KESCAP_DROPOUT_STREAM, SETTABLE, 1, settings.filterStream);
    table.code(KESCAP_DROPOUT_SIDE, SETTABLE, 2, settings.filterSide);
}

} // namespace kestra::twain
