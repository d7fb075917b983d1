/*
 * Translates between the tag values and the scan profile, and derives the driver's defaults from
 * the scanner's. Both directions treat windows, page and image settings and endorsers in turn. The
 * window table links the two sides: the profile stores an image order and a switch per stream,
 * while the host sees numbered windows and a count. TagDefaults first reshapes the profile, then
 * copies the resulting tag values into their defaults, so its steps depend on their order.
 */
#include "isis/bridge/tags/profile_mapping.h"

#include "isis/bridge/tags/endorser_mapping.h"
#include "isis/bridge/tags/page_area.h"
#include "isis/bridge/tags/profile_streams.h"
#include "isis/bridge/tags/tag_model.h"
#include "profile/profile_data.h"

namespace kestra::isis {
namespace {

// Values of TAG_FEEDER, whose bits tell the host what the feeder can do.
constexpr int32_t FEEDER_STANDARD = 0x290005;
constexpr int32_t FEEDER_DAZURADA = 0x2C0005;

// The value of the setting DefaultPageSize that leaves the format to the scanner's default profile.
constexpr int32_t PAGE_SIZE_OF_SCANNER = -1;

constexpr int MAX_BITONAL_LEVEL = 255;

// Under stream control, the scanner delivers this many of the images that it did not choose.
constexpr auto ONE_MORE_IMAGE = EnumImageNotUsed{1};
constexpr auto ALL_IMAGES = EnumImageNotUsed{2};

constexpr EnumCompression COMPRESSED = EnumCompression::JPEG;
// The profile uses one number for compression under two names, so a single constant serves the
// three kinds of stream, and compressedAs picks the tag value by kind. Should the numbers ever
// differ, the build stops here.
static_assert(COMPRESSED == EnumCompression::GROUP_4);

int32_t compressedAs(size_t stream) {
    return kindOfStream(stream) == BITONAL ? COMPRESSED_G4 : COMPRESSED_JPEG;
}

auto& deskewSwitch(auto& profile, size_t side) {
    return side == FRONT_SIDE ? profile.paper.enableDeskew : profile.paper.deskewBack;
}

// The second test is needed because windowsToProfile turns off the stream switches of a side under
// stream control, although that side is scanned.
bool isScanned(const ProfileSide& side) {
    return enabledStreamCount(side) > 0 || side.enabledStreamControl;
}

// The tags that are plain views of a field.
void imageTagsFromProfile(TagModel& tags, const ProfileData& profile) {
    for (const size_t side : SIDES) {
        // One switch feeds both tags; imageTagsToProfile takes it back from TAG_AUTODESKEW.
        tags(TAG_AUTODESKEW, side) = tags(TAG_DETECTPAGESIZE, side) = deskewSwitch(profile, side);
        tags(TAG_DETECTBLANKIMAGE, side) = profile.sides[side].enabledBlankPageDetection;
        tags(TAG_CONTRAST, side) = profile.sides[side].bitonal.contrast;
        tags(TAG_BRIGHTNESS, side) = profile.sides[side].bitonal.brightness;
    }
    for (size_t stream = 0; stream < STREAM_COUNT; ++stream) {
        const auto compression = visitStream(profile, stream, [](const auto& record) { return record.compression; });
        tags(TAG_COMPRESSION, stream) = compression == COMPRESSED ? compressedAs(stream) : UNCOMPRESSED;
    }
}

void imageTagsToProfile(const TagModel& tags, ProfileData& profile) {
    for (const size_t side : SIDES) {
        // Only 1 turns deskewing on, while blank page detection below accepts any value but 0.
        deskewSwitch(profile, side) = tags(TAG_AUTODESKEW, side) == 1;
        profile.sides[side].enabledBlankPageDetection = tags(TAG_DETECTBLANKIMAGE, side) != 0;
        // Values outside the range are moved to its nearest end: -5 is stored as 0 and 300 as 255.
        profile.sides[side].bitonal.contrast = std::clamp(tags(TAG_CONTRAST, side), 0, MAX_BITONAL_LEVEL);
        profile.sides[side].bitonal.brightness = std::clamp(tags(TAG_BRIGHTNESS, side), 0, MAX_BITONAL_LEVEL);
    }
    for (size_t stream = 0; stream < STREAM_COUNT; ++stream) {
        // A compression that does not fit the stream's kind, such as COMPRESSED_G4 on a colour
        // stream, is stored as uncompressed.
        const bool compressed = tags(TAG_COMPRESSION, stream) == compressedAs(stream);
        visitStream(profile, stream, [&](auto& record) {
            record.compression = compressed ? COMPRESSED : EnumCompression::UNCOMPRESSED_BMP;
        });
    }
}

// Moves the side's enabled streams into its first windows, and counts them.
int32_t ApplySideStreamEnables(WindowTable& windows, const ProfileSide& record, size_t side) {
    // With one stream enabled, that stream goes to window 0. With two, the disabled one goes to
    // window 2, which leaves the others in windows 0 and 1: with gray off, gray moves to window 2
    // and colour and bitonal come before it. With none or three the table stays as the image order
    // made it.
    const int32_t count = enabledStreamCount(record);
    for (const size_t kind : {COLOR, GRAY, BITONAL}) {
        if (count == 1 && streamSwitch(record, kind))
            windows.SwapStreamIntoWindow(side, 0, kind);
        if (count == 2 && !streamSwitch(record, kind))
            windows.SwapStreamIntoWindow(side, 2, kind);
    }
    return count;
}

void windowsFromProfile(TagModel& tags, const ProfileSide& record, size_t side) {
    int32_t& count = tags(WINDOW_COUNT_TAGS[side]);
    int32_t& detection = tags(TAG_DETECTPAGETYPE, side);
    const EnumImageNotUsed notUsed = record.streamControl.imageNotUsed;

    // Copies the front's tags, so the front has to be mapped before the back.
    if (side == BACK_SIDE && !isScanned(record)) {
        // Should the host turn duplex on, the back is like the front.
        count = tags(TAG_WINDOW_COUNT_FRONT);
        detection = tags(TAG_DETECTPAGETYPE, FRONT_SIDE);
    } else if (!record.enabledStreamControl) {
        // A front without enabled streams still shows one window.
        count = std::max(ApplySideStreamEnables(tags.windows, record, side), 1);
        detection = 0;
    } else if (notUsed == EnumImageNotUsed::DISCARD || notUsed == ONE_MORE_IMAGE) {
        // Detection is set before the windows are adjusted. Settings of imageNotUsed that neither
        // branch names leave both tags unchanged.
        detection = 1;
        tags.AdjustWindowsForDetection(side);
    } else if (notUsed == ALL_IMAGES) {
        detection = 0;
    }
}

void windowsToProfile(const TagModel& tags, ProfileSide& record, size_t side) {
    const bool scanned = side == FRONT_SIDE || tags.isDuplex();
    record.enabledStreamControl = scanned && tags(TAG_DETECTPAGETYPE, side) != 0;
    // Zero turns off the three switches below, both for a side that is not scanned and for one
    // under stream control, where the scanner picks the stream.
    const int32_t count = scanned && !record.enabledStreamControl ? tags(WINDOW_COUNT_TAGS[side]) : 0;
    // The count is applied in window order. If the windows hold gray, colour and bitonal and the
    // count is 2, gray and colour are turned on and bitonal off.
    for (size_t position = 0; position < STREAMS_PER_SIDE; ++position)
        streamSwitch(record, tags.windows.kindAt(side, position)) = static_cast<int32_t>(position) < count;
}

void makeDriverDefault(ProfileData& profile) {
    // Takes the order from a fresh table, so window changes made by the host do not get into the
    // default.
    profile.interfacing.ifImageOrder = WindowTable().WindowTableToOrder();
    for (size_t stream = 0; stream < STREAM_COUNT; ++stream) {
        streamSwitch(profile.sides[sideOfStream(stream)], kindOfStream(stream)) =
            stream == streamCode(FRONT_SIDE, BITONAL);
        visitStream(profile, stream, [](auto& record) { record.compression = EnumCompression::UNCOMPRESSED_BMP; });
    }
}

void defaultsFromProfile(TagModel& tags, const ProfileData& profile) {
    imageTagsFromProfile(tags, profile);
    for (const size_t side : SIDES)
        tags(TAG_DETECTPAGETYPE, side) = profile.sides[side].enabledStreamControl;
    for (const Tag tag : {TAG_AUTODESKEW, TAG_DETECTPAGESIZE, TAG_DETECTBLANKIMAGE, TAG_CONTRAST, TAG_BRIGHTNESS,
                          TAG_COMPRESSION, TAG_DETECTPAGETYPE}) {
        // Runs over the stream indices even for tags that are set by side, so the records of these
        // tags need STREAM_COUNT values; a shorter one would make at() throw. The defaults are
        // copied from the current values, which have to be mapped before.
        for (size_t index = 0; index < STREAM_COUNT; ++index)
            tags.at(tag, index).defaultValue = tags(tag, index);
    }
}

void defaultsFromSettings(TagModel& tags, const Settings& settings) {
    const int32_t feeder = settings.feederDazurada == 1 ? FEEDER_DAZURADA : FEEDER_STANDARD;
    tags.at(TAG_FEEDER) = {feeder, feeder, {feeder}};

    // The maximum is set first because the value is clamped to it. A scanTimeout of 0 makes the
    // maximum 0, and with it the value.
    TagValue& maxTime = tags.at(TAG_MAXTIME);
    maxTime.maximum = settings.scanTimeout > 0 ? MAX_SCAN_TIME : 0;
    maxTime.setBoth(static_cast<int32_t>(std::clamp<int64_t>(settings.scanTimeoutTenths(), 0, maxTime.maximum)));

    // With a multiStreamWinMax of 3, windows from -3 to 3 are accepted.
    tags.at(TAG_WINDOW).minimum = -settings.multiStreamWinMax;
    tags.at(TAG_WINDOW).maximum = settings.multiStreamWinMax;
    for (const Tag count : WINDOW_COUNT_TAGS) {
        tags.at(count).maximum = settings.multiStreamWinMax;
        tags(count) = 1;
    }

    TagValue& manualTimeout = tags.at(TAG_MANUALTIMEOUT);
    // Clamped to the tag's own limits, so a setting outside them cannot become a default that the
    // tag itself would refuse.
    manualTimeout.setBoth(std::clamp(settings.manualfeedTimeout, manualTimeout.minimum, manualTimeout.maximum));
    tags.at(TAG_MANUALFEED).setBoth(settings.manualfeedDef);
    tags.at(TAG_FORWARD_ENDORSER_EVERY_IMAGE).setBoth(settings.forwardEndorserEveryPage);
    tags.at(TAG_BAR_RETURNSPATCH).setBoth(1);
    tags.at(TAG_PATCH_ENABLE).setBoth(1);
}

} // namespace

void TagDefaults(TagModel& tags, ProfileData& profile, const Context& context) {
    makeDriverDefault(profile);

    const bool keepsFormat = context.settings.defaultPageSize == PAGE_SIZE_OF_SCANNER;
    const int32_t page =
        keepsFormat ? static_cast<int32_t>(profile.paper.formatSelection) : context.settings.defaultPageSize;
    // An unknown page size falls back to A4. If the scanner's format is to be kept, the profile is
    // not rewritten, even when the fallback was used for the tags.
    PageSizeDefaults(tags, profile, isPageSize(page) ? page : PAGE_SIZE_A4);
    if (!keepsFormat)
        pageSizeToProfile(tags, profile);

    // Follows the changes to the profile above, since it records the profile's present values as
    // defaults.
    defaultsFromProfile(tags, profile);
    defaultsFromSettings(tags, context.settings);
    endorserDefaults(tags, context);
}

void profileToTags(TagModel& tags, const ProfileData& profile, const Context& context) {
    // The profile knows only whether patch codes are deleted. Another separation mode set by the
    // host therefore survives, while JOBSEP_DELETE is withdrawn once the profile no longer deletes
    // them.
    int32_t& jobSeparation = tags(TAG_DETECTJOBSEP);
    if (profile.scanner.deletePatchcodes)
        jobSeparation = JOBSEP_DELETE;
    else if (jobSeparation == JOBSEP_DELETE)
        jobSeparation = 0;
    tags(TAG_ERRORS_AT_FRONT_PANEL_ONLY) = profile.interfacing.ifError;
    // The profile cannot tell simplex from automatic, so a front-only profile reads as automatic
    // even if the host had set simplex; isDuplex treats the two alike.
    tags(TAG_SCANTYPE) = isScanned(profile.sides[BACK_SIDE]) ? SCANTYPE_DUPLEX : SCANTYPE_AUTOMATIC;

    // The table is filled before the sides are mapped, because windowsFromProfile may swap streams
    // within it.
    tags.windows.OrderToWindowTable(profile.interfacing.ifImageOrder);
    for (const size_t side : SIDES)
        windowsFromProfile(tags, profile.sides[side], side);

    ProfileToPageTags(tags, profile);
    imageTagsFromProfile(tags, profile);
    endorsersToTags(tags, profile, context);
}

void tagsToProfile(const TagModel& tags, ProfileData& profile, const Context& context) {
    profile.scanner.deletePatchcodes = tags(TAG_DETECTJOBSEP) == JOBSEP_DELETE;
    profile.interfacing.ifError = tags(TAG_ERRORS_AT_FRONT_PANEL_ONLY) != 0;

    profile.interfacing.ifImageOrder = tags.windows.WindowTableToOrder();
    for (const size_t side : SIDES)
        windowsToProfile(tags, profile.sides[side], side);

    pageTagsToProfile(tags, profile);
    imageTagsToProfile(tags, profile);
    endorsersToProfile(tags, profile, context);
}

// Under stream control the setting decides: DISCARD gives 1 image, ONE_MORE_IMAGE 2 and ALL_IMAGES
// 3. A front with DISCARD and a back with gray and bitonal enabled make 1 + 2 = 3 images.
int ExpectedImageCount(const ProfileData& profile) {
    int count = 0;
    for (const ProfileSide& side : profile.sides) {
        const EnumImageNotUsed notUsed = side.streamControl.imageNotUsed;
        if (side.enabledStreamControl)
            count += notUsed == EnumImageNotUsed::DISCARD ? 1 : notUsed == ALL_IMAGES ? 3 : 2;
        else
            count += enabledStreamCount(side);
    }
    return count;
}

} // namespace kestra::isis
