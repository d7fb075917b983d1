#include "profile/conversion/steps.h"

#include "profile/codec.h"
#include "profile/conversion/defaults.h"
#include "profile/conversion/percentages.h"
#include "profile/field_values.h"

#include <span>

namespace kestra {
namespace {

// Carrying

// Copies each item into the target's item of the same name, if there is one.
void carry(const Record auto& source, Record auto& target) {
    assignValues(target, valuesOf(source));
}

// A converted profile does not keep its name.
void carryProfile(const auto& source, auto& target) {
    carry(source, target);
    target.name = UNDEFINED_TEXT;
}

// Stored numbers are unchecked. A wild one must stay wild, and not wrap around into a valid range.
template <class T>
int saturate(T value) {
    return static_cast<int>(std::clamp<T>(value, Range{}.min, Range{}.max));
}

// Factory settings. Those of a layout show only in the items that the layout before it lacks, so they are today's,
// and a builder adds no more than the differences that show.

template <class Layout>
Layout withFactorySettings() {
    ProfileData factory;
    setProfileDefaults(factory);
    Layout layout;
    carry(factory, layout);
    carry(factory.general, layout.scanner);
    return layout;
}

ProfileData40 profile40Defaults() {
    auto layout = withFactorySettings<ProfileData40>();
    layout.paper.outTray1 = EnumEvent{15};
    layout.paper.outTray2 = EnumEvent{16};
    for (ProfileSide40& side : layout.sides)
        side.streamControl.colorThreshold = 1;
    return layout;
}

ProfileData55 profile55Defaults() {
    auto layout = withFactorySettings<ProfileData55>();
    for (ProfileEraseFilter55& filter : layout.filterSettings.eraseFilter) {
        filter.hueLevel = RetiredEnum{1};
        filter.satMin = 40;
        filter.satMax = 255;
        filter.lumaMin = 50;
        filter.lumaMax = 230;
    }
    return layout;
}

ProfileData59 profile59Defaults() {
    auto layout = withFactorySettings<ProfileData59>();
    layout.scanner.holdDFSheetatOutput = false;
    layout.scanner.dfVerifications = EnumDfVerifications{0};
    return layout;
}

ProfileData68 profile68Defaults() {
    auto layout = withFactorySettings<ProfileData68>();
    for (ProfileEraseFilter68& filter : layout.filterSettings.eraseFilter)
        filter.huePercent = 10;
    return layout;
}

// Event numbers. New events were inserted among the old ones, and not in the same way for every field.

struct Shift {
    Range events;
    int by;
};
using EventMap = std::span<const Shift>;

constexpr Shift DOUBLE_FEED_EVENTS_40[] = {{{9, 9}, +4}, {{13, 13}, +1}};
constexpr Shift CHANGE_TRAY_EVENTS_40[] = {{{13, 13}, +1}};
constexpr Shift REAR_TRAY_EVENTS_40[] = {{{9, 9}, +5}};
constexpr Shift COUNTER_AND_IMPRINTER_EVENTS_40[] = {{{13, 13}, +1}, {{14, 14}, -1}};
constexpr Shift EVENTS_48[] = {{{.min = 13}, +1}};
constexpr Shift EVENTS_59[] = {{{.min = 9}, +1}};
constexpr Shift REAR_TRAY_EVENTS_59[] = {{{9, 15}, +1}, {{.min = 16}, +3}};
constexpr Shift EVENTS_66[] = {{{8, 14}, +1}, {{.min = 15}, +2}};
constexpr Shift SCAN_PAUSE_EVENTS_66[] = {{{.min = 8}, +1}};

template <Enumeration Event>
Event renumbered(Event event, EventMap map) {
    const int number = static_cast<int>(event);
    for (const Shift& shift : map)
        if (shift.events.contains(number))
            return Event{saturate(int64_t{number} + shift.by)};
    return event;
}

// Renumbers every EnumEvent in a record or list.
void renumberEvents(auto& items, EventMap map) {
    forEachField(items, [&]<class T>(const std::string&, T& leaf) {
        if constexpr (std::same_as<T, EnumEvent>)
            leaf = renumbered(leaf, map);
    });
}

// Repairs: what schema 15 allowed and schema 40 does not.

constexpr Range SHEET_LENGTH_40{600, 2800};

// An A3 sheet fits the feeder one way only, so the way it lies decides between portrait and landscape.
void repairA3Orientation(ProfilePaper40& paper, std::string& messages) {
    using enum EnumInputOrientation;
    using Output = EnumOutputImageOrientation;
    if (paper.formatSelection != EnumPaperFormat::A3)
        return;

    const EnumInputOrientation input = paper.paperInputOrientation;
    Output& output = paper.outputImageOrientationPl;
    if ((input == DEGREES_90 || input == DEGREES_270) && output == Output::PORTRAIT)
        output = Output::LANDSCAPE;
    else if ((input == DEGREES_0 || input == DEGREES_180) && output == Output::LANDSCAPE)
        output = Output::PORTRAIT;
    else
        return;
    messages += "VOLA DIN A3 Workaround active!\n";
}

void repairStopAtInput(ProfileScanner40& scanner, std::string& messages) {
    if (scanner.deactivateEvent != EnumEvent::NONE || scanner.activateEvent != EnumEvent::NONE ||
        scanner.deactivateNextEvent != EnumEvent::NONE) {
        scanner.stopAtInput = false;
        messages += "StopAtInput turned off, because of Double Feed Events!\n";
    }
}

void repairSheetLength(int& length, const std::string& name, std::string& messages) {
    if (!SHEET_LENGTH_40.contains(length)) {
        length = SHEET_LENGTH_40.clamp(length);
        messages += name + " set to " + toString(length) + "!\n";
    }
}

// The event that changes trays excludes the events that select one, and the factory settings always bring those.
void repairChangeTray(ProfilePaper40& paper, std::string& messages) {
    if (paper.changeTray != EnumEvent::NONE) {
        paper.changeTray = EnumEvent::NONE;
        messages += "Removed Output Change Tray Event!\n";
    }
}

// Erase filters

constexpr std::array HUE_PERCENT_OF_LEVEL{3, 6, 11};
constexpr int FULL_LEVEL = 255;

int widthInPercent(int min, int max) {
    return saturate((int64_t{max} - min) * 100 / FULL_LEVEL);
}

void convertEraseFilter(const ProfileEraseFilter55& source, ProfileEraseFilter68& target) {
    if (const auto level = static_cast<size_t>(source.hueLevel); level < HUE_PERCENT_OF_LEVEL.size())
        target.huePercent = HUE_PERCENT_OF_LEVEL[level];
    target.satPercent = widthInPercent(source.satMin, source.satMax);
    target.lumaPercent = widthInPercent(source.lumaMin, source.lumaMax);
}

// The inverse of what a scanner below schema 84 is sent, which is the middle of each range.
void convertEraseFilter(const ProfileEraseFilter68& source, ProfileEraseFilter& target) {
    target.rangeHueMin = target.rangeHueMax = saturate(source.huePercent * HUE_PER_PERCENT);
    target.rangeSatMin = target.rangeSatMax = saturate(source.satPercent * LEVEL_PER_PERCENT);
    target.rangeLumaMin = target.rangeLumaMax = saturate(source.lumaPercent * LEVEL_PER_PERCENT);
}

void convertEraseFilters(const auto& source, auto& target) {
    for (size_t index = 0; index < ERASE_FILTER_COUNT; ++index)
        convertEraseFilter(source.filterSettings.eraseFilter[index], target.filterSettings.eraseFilter[index]);
}

} // namespace

ProfileData40 convertProfile15To40(const ProfileData15& source, std::string& messages) {
    ProfileData40 target = profile40Defaults();
    carryProfile(source, target);
    target.filter.filterText = UNDEFINED_TEXT;
    for (ProfileSide40& side : target.sides)
        side.color.iccProfile = UNDEFINED_TEXT;

    target.paper.changeTray = renumbered(source.paper.changeTray, CHANGE_TRAY_EVENTS_40);
    target.paper.currentRearOutputTray = renumbered(source.paper.currentRearOutputTray, REAR_TRAY_EVENTS_40);
    renumberEvents(target.scanner, DOUBLE_FEED_EVENTS_40);
    renumberEvents(target.counter, COUNTER_AND_IMPRINTER_EVENTS_40);
    renumberEvents(target.annotations, COUNTER_AND_IMPRINTER_EVENTS_40);

    repairA3Orientation(target.paper, messages);
    repairStopAtInput(target.scanner, messages);
    repairSheetLength(target.scanner.shorterThan, "ShorterThan", messages);
    repairSheetLength(target.scanner.longerThan, "LongerThan", messages);
    repairChangeTray(target.paper, messages);
    return target;
}

ProfileData48 convertProfile40To48(const ProfileData40& source) {
    auto target = withFactorySettings<ProfileData48>();
    carryProfile(source, target);
    target.paper.backTextOrientation = source.paper.backTextOrientation == ProfilePaper40::BACK_TEXT_ORIENTATION_ON;
    renumberEvents(target, EVENTS_48);
    return target;
}

ProfileData55 convertProfile48To55(const ProfileData48& source) {
    ProfileData55 target = profile55Defaults();
    carryProfile(source, target);
    // On purpose: the grey stream takes the settings of the colour stream, and its stored ones are dropped.
    for (ProfileSide40& side : target.sides)
        carry(side.color, side.gray);
    return target;
}

ProfileData59 convertProfile55To59(const ProfileData55& source) {
    ProfileData59 target = profile59Defaults();
    carryProfile(source, target);
    renumberEvents(target, EVENTS_59);
    target.paper.currentRearOutputTray = renumbered(source.paper.currentRearOutputTray, REAR_TRAY_EVENTS_59);
    target.paper.nextRearOutputTray = renumbered(source.paper.nextRearOutputTray, REAR_TRAY_EVENTS_59);
    return target;
}

ProfileData66 convertProfile59To66(const ProfileData59& source) {
    auto target = withFactorySettings<ProfileData66>();
    carryProfile(source, target);
    renumberEvents(target, EVENTS_66);
    target.scanner.scanPauseEvent = renumbered(source.scanner.scanPauseEvent, SCAN_PAUSE_EVENTS_66);
    return target;
}

ProfileData68 convertProfile66To68(const ProfileData66& source) {
    ProfileData68 target = profile68Defaults();
    carryProfile(source, target);
    convertEraseFilters(source, target);
    return target;
}

ProfileData convertProfile68ToCurrent(const ProfileData68& source) {
    ProfileData target;
    setProfileDefaults(target);
    // Stored stamps are dropped: they could switch stamping on, or hold values that are no longer valid.
    const auto factoryStamps = target.annotations.bates;
    carryProfile(source, target);
    target.annotations.bates = factoryStamps;

    carry(source.scanner, target.general);
    convertEraseFilters(source, target);
    return target;
}

} // namespace kestra
