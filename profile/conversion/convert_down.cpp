/*
 * Rewrites a current profile in place so that it holds values which a scanner with an older schema
 * understands. One walk over the fields replaces newer enumeration values, using tables chosen by
 * field type. After that, numeric fields are clamped and erase filters are reduced to percentages,
 * depending on how old the target is. The steps add up: a target of 120 gets the replacements and
 * the double feed clamp, while a target of 80 gets the image clamps and the percentages too.
 */
#include "profile/conversion/convert_down.h"

#include "profile/assertion.h"
#include "profile/conversion/percentages.h"
#include "profile/field_values.h"

#include <algorithm>
#include <span>

namespace kestra {
namespace {

// Values that came with a schema, and what a scanner below that schema gets in their place.
struct NewValues {
    // The first schema that knows the values. A row counts only for lower targets: the row of 136
    // changes a profile for 135 but not for 136.
    int schema;
    Range values;
    int substitute = 0;
};

// The rows of a table apply one after the other.
constexpr NewValues SCAN_SPEEDS[] = {{136, {8, 13}, 7}, {93, {7, 7}, 3}};
constexpr NewValues KEY_FUNCTIONS[] = {{129, {34, 34}}, {125, {30, 33}}, {119, {29, 29}}, {98, {25, 25}},
                                       {82, {24, 24}},  {81, {23, 23}},  {70, {20, 22}}};
constexpr NewValues SCAN_PAUSE_EVENTS[] = {{120, {12, 12}}};
constexpr NewValues EVENTS[] = {{118, {33, 34}}, {116, {29, 32}}};
constexpr NewValues SUBSAMPLINGS[] = {{115, {3, 3}, 1}};

// These events are sent as they are.
constexpr std::string_view EXEMPT_EVENTS[] = {".switchRearOutputTray", ".frontOutputTray", ".startNextAt",
                                              ".stopNextAt"};

constexpr int LONG_DOUBLE_FEED_AREA_SCHEMA = 128;
constexpr int LONG_IMAGES_SCHEMA = 88;
constexpr int ERASE_RANGES_SCHEMA = 84;

// The ranges before those schemas.
constexpr Range SHORT_DISTANCE{0, MAX_WIDTH};
constexpr Range SHORT_RESIZE{600, MAX_WIDTH};
constexpr Range SHORT_SECTION_OFFSET{0, 9999};
constexpr Range SHORT_SECTION_SIZE{100, 9999};

template <class T>
std::span<const NewValues> newValuesOf(std::string_view path) {
    if constexpr (std::same_as<T, EnumScanSpeed>)
        return SCAN_SPEEDS;
    if constexpr (std::same_as<T, EnumFuncButtonQuickable>)
        return KEY_FUNCTIONS;
    if constexpr (std::same_as<T, EnumEventsStdScanPause>)
        return SCAN_PAUSE_EVENTS;
    if constexpr (std::same_as<T, EnumSubSampling>)
        return SUBSAMPLINGS;
    // The leading dot in the exempt names makes the whole field name count, not just the tail of a
    // longer one.
    const auto isThisField = [&](std::string_view name) { return path.ends_with(name); };
    if (std::same_as<T, EnumEvent> && std::ranges::none_of(EXEMPT_EVENTS, isThisField))
        return EVENTS;
    return {};
}

void replaceNewValues(ProfileData& profile, int schema) {
    forEachField(profile, [&]<class T>(const std::string& path, T& leaf) {
        if constexpr (Enumeration<T>) {
            // The field is tested again for each row, so a substitute can itself be replaced. For
            // a target of 90, scan speed 10 becomes 7 by the row of 136 and then 3 by the row of
            // 93; with the rows swapped it would stop at 7.
            for (const NewValues& row : newValuesOf<T>(path))
                if (schema < row.schema && row.values.contains(static_cast<int>(leaf)))
                    leaf = T{row.substitute};
        }
    });
}

void clampTo(Range range, auto&... fields) {
    ((fields = range.clamp(fields)), ...);
}

void shortenSection(auto& stream) {
    clampTo(SHORT_SECTION_OFFSET, stream.imageSectionTop, stream.imageSectionLeft);
    clampTo(SHORT_SECTION_SIZE, stream.imageSectionWidth, stream.imageSectionHeight);
}

void shortenImages(ProfileData& profile) {
    clampTo(SHORT_RESIZE, profile.imagePresets.resizeHeight, profile.imagePresets.resizeWidth);
    for (ProfileSide& side : profile.sides) {
        shortenSection(side.color);
        shortenSection(side.gray);
        shortenSection(side.bitonal);
    }
    for (ProfileAnnotationsBatesStamp& stamp : profile.annotations.bates)
        clampTo(SHORT_DISTANCE, stamp.verti);
}

// The sum is taken in 64 bits because two large ints could overflow. Fractions are dropped twice:
// 50 and 255 give 152, which at 2.55 per percent is 59.
int middleInPercent(int min, int max, double perPercent) {
    const int64_t middle = (int64_t{min} + max) / 2;
    return static_cast<int>(static_cast<double>(middle) / perPercent);
}

// The scanner takes the first three range fields for hue, saturation and luminance, and passes over the others.
void useEarlyPercentages(ProfileEraseFilter& filter) {
    // The order matters, for rangeHueMax and rangeSatMin are inputs as well as results and must be
    // read before they are overwritten. A second run would take the percentages for ranges.
    filter.rangeHueMin = middleInPercent(filter.rangeHueMin, filter.rangeHueMax, HUE_PER_PERCENT);
    filter.rangeHueMax = middleInPercent(filter.rangeSatMin, filter.rangeSatMax, LEVEL_PER_PERCENT);
    filter.rangeSatMin = middleInPercent(filter.rangeLumaMin, filter.rangeLumaMax, LEVEL_PER_PERCENT);
}

} // namespace

void convertProfileDown(ProfileData& profile, int targetSchemaNumber) {
    assertThat(targetSchemaNumber <= CURRENT_SCHEMA_VERSION, "158 >= targetSchemaNumber");

    replaceNewValues(profile, targetSchemaNumber);
    if (targetSchemaNumber < LONG_DOUBLE_FEED_AREA_SCHEMA)
        clampTo(SHORT_DISTANCE, profile.scanner.areaStart, profile.scanner.areaStop);
    if (targetSchemaNumber < LONG_IMAGES_SCHEMA)
        shortenImages(profile);
    if (targetSchemaNumber < ERASE_RANGES_SCHEMA)
        std::ranges::for_each(profile.filterSettings.eraseFilter, useEarlyPercentages);

    assertThat(targetSchemaNumber >= minSchemaVersion, "69 <= targetSchemaNumber");
}

} // namespace kestra
