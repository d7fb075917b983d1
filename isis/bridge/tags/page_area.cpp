/*
 * Converts page size, orientation, resolution and window areas between the tags and the profile.
 * Towards the tags, the page and the resolutions are set first, then RecomputePageArea resets
 * every window to the whole page, and only then are the stored sections laid over it. Towards the
 * profile, one scan resolution is chosen for all windows before each stream is described relative
 * to it. The tag limits set by the recomputation also serve later to tell a whole page from a
 * section, so they must be current when the profile is written.
 */
#include "isis/bridge/tags/page_area.h"

#include "isis/bridge/tags/profile_streams.h"
#include "isis/bridge/tags/tag_model.h"
#include "profile/profile_data.h"

#include <limits>

namespace kestra::isis {
namespace {

constexpr int64_t TENTHS_PER_INCH = 254;
// Window positions and sizes computed here are multiples of this.
constexpr int32_t PIXEL_STEP = 4;
constexpr int32_t MIN_SECTION = 600; // tenths of a millimetre
constexpr int32_t QUARTER_TURNS = 4;

// What the cameras can do. The faster the pixels come, the shorter the longest page.
struct ScanResolution {
    EnumResolution code;
    int32_t dpi;
    // In tenths of a millimetre, like PaperSize: 8650 is 865 mm.
    int32_t maxHeight;
};

// Must stay in ascending order, because scanResolutionFor takes the first entry that is high
// enough and otherwise the last.
constexpr ScanResolution SCAN_RESOLUTIONS[] = {
    {EnumResolution::DPI_150, 150, 34630}, {EnumResolution::DPI_200, 200, 19470}, {EnumResolution::DPI_300, 300, 8650},
    {EnumResolution::DPI_400, 400, 3240},  {EnumResolution::DPI_600, 600, 2160},
};
constexpr int32_t FALLBACK_DPI = 200;

struct StreamCode {
    EnumStreamResolution code;
    int32_t dpi;
};

// Has steps that the scan itself lacks, such as 240. The code SCAN_RESOLUTION is left out on
// purpose of the search: not finding it leads to the global resolution.
constexpr StreamCode STREAM_RESOLUTIONS[] = {
    {EnumStreamResolution::DPI_75, 75},   {EnumStreamResolution::DPI_100, 100}, {EnumStreamResolution::DPI_150, 150},
    {EnumStreamResolution::DPI_200, 200}, {EnumStreamResolution::DPI_240, 240}, {EnumStreamResolution::DPI_300, 300},
    {EnumStreamResolution::DPI_400, 400}, {EnumStreamResolution::DPI_600, 600},
};

// The profile's input orientation for each value of TAG_SCANORIENTATION, from 1 on.
using enum EnumInputOrientation;
using Orientations = std::array<EnumInputOrientation, QUARTER_TURNS>;
constexpr Orientations PORTRAIT_INPUTS = {DEGREES_0, DEGREES_90, DEGREES_180, DEGREES_270};
// The portrait row moved on by one place, so that the same tag value means a quarter turn less.
constexpr Orientations LANDSCAPE_INPUTS = {DEGREES_270, DEGREES_0, DEGREES_90, DEGREES_180};

// Rounds up to a whole pixel, and then to the nearest step. A length that no paper has is brought within reason.
int32_t toPixels(int32_t tenths, int32_t dpi) {
    // At 300 dpi a width of 2100 tenths is 2480.3 pixels, which becomes 2481 and then 2480 as the
    // nearest multiple of four. A negative length counts as 0.
    const int64_t pixels = (int64_t{std::clamp(tenths, 0, MAX_LENGTH)} * dpi + TENTHS_PER_INCH - 1) / TENTHS_PER_INCH;
    return static_cast<int32_t>(pixels + PIXEL_STEP / 2) / PIXEL_STEP * PIXEL_STEP;
}

int32_t toTenths(int32_t pixels, int32_t dpi) {
    // Rounds to the nearest tenth, so 2480 pixels at 300 dpi are 2100 again. The dpi must not be
    // 0.
    return static_cast<int32_t>((pixels * TENTHS_PER_INCH + dpi / 2) / dpi);
}

int32_t globalResolution(const ProfileData& profile) {
    const auto found = std::ranges::find(SCAN_RESOLUTIONS, profile.resolution.resMode, &ScanResolution::code);
    return found != std::end(SCAN_RESOLUTIONS) ? found->dpi : FALLBACK_DPI;
}

int32_t StreamResolution(const ProfileData& profile, size_t stream) {
    const auto code = visitStream(profile, stream, [](const auto& record) { return record.resolution; });
    const auto found = std::ranges::find(STREAM_RESOLUTIONS, code, &StreamCode::code);
    return found != std::end(STREAM_RESOLUTIONS) ? found->dpi : globalResolution(profile);
}

void SetStreamResolution(ProfileData& profile, size_t stream, int32_t dpi) {
    const auto own = std::ranges::find(STREAM_RESOLUTIONS, dpi, &StreamCode::dpi);
    // Compares with the profile's scan resolution, which must therefore be set beforehand. A value
    // without a code of its own also falls back to the global one.
    const bool isGlobal = dpi == globalResolution(profile) || own == std::end(STREAM_RESOLUTIONS);
    visitStream(profile, stream, [&](auto& record) {
        record.resolution = isGlobal ? EnumStreamResolution::SCAN_RESOLUTION : own->code;
    });
}

// The lowest that serves every window, in use or not, or else the highest.
const ScanResolution& scanResolutionFor(const TagModel& tags) {
    // Windows of 200 and 240 dpi lead to a scan at 300. Above 600 the last entry has to do.
    int32_t highest = 0;
    for (size_t stream = 0; stream < STREAM_COUNT; ++stream)
        highest = std::max(highest, tags(TAG_XRESOLUTION, stream));
    for (const ScanResolution& resolution : SCAN_RESOLUTIONS) {
        if (resolution.dpi >= highest)
            return resolution;
    }
    return *std::rbegin(SCAN_RESOLUTIONS);
}

PaperSize paperSize(const TagModel& tags) {
    const int32_t page = tags(TAG_PAGESIZE);
    if (page == PAGE_SIZE_USER)
        return tags.userFormat;
    // The table has no height for this entry, as it follows from the scan resolution.
    if (page == PAGE_SIZE_MAXIMUM)
        return {MAX_WIDTH, scanResolutionFor(tags).maxHeight};
    // An index outside the table throws std::out_of_range; a negative one turns into a huge index
    // and does the same.
    return PAGE_SIZES.at(static_cast<size_t>(page)).size;
}

bool isSideways(int32_t scanOrientation) {
    return scanOrientation == 2 || scanOrientation == 4;
}

// A page that is higher than the paper path is wide cannot be fed sideways.
void PageOrientationChoices(TagModel& tags) {
    TagValue& orientation = tags.at(TAG_SCANORIENTATION, FRONT_SIDE);
    // The back side's list is never shortened here and serves as the full one, so the sideways
    // choices return once the page is small enough again.
    orientation.choices = tags.at(TAG_SCANORIENTATION, BACK_SIDE).choices;
    if (tags(TAG_PAGESIZE) != PAGE_SIZE_MAXIMUM && paperSize(tags).height > MAX_WIDTH) {
        std::erase_if(orientation.choices, isSideways);
        // The current value must remain one of the choices, so the first that is left replaces it.
        if (isSideways(orientation.current))
            orientation.current = orientation.choices.front();
    }
}

// Gives an axis the whole page, of which the host may choose `least` pixels or more.
void limitAxis(TagValue& position, TagValue& size, int32_t page, int32_t least) {
    size.setBoth(page);
    size.maximum = page;
    // A page smaller than `least` can only be taken whole.
    size.minimum = std::min(least, page);
    position.current = 0;
    // Leaves room for the smallest section at the far end. With a page of 2480 pixels and a least
    // size of 708, the position may go up to 1772.
    position.maximum = page - size.minimum;
}

void WindowAreaLimits(TagModel& tags) {
    for (size_t stream = 0; stream < STREAM_COUNT; ++stream) {
        PaperSize paper = paperSize(tags);
        const bool turnedBack = sideOfStream(stream) == BACK_SIDE && isSideways(tags(TAG_SCANORIENTATION, BACK_SIDE));
        // Landscape data and a back side fed sideways each swap the axes, and together they cancel
        // out. `paper` is fetched anew for each stream because of this swap.
        if ((tags(TAG_DATAORIENTATION) == LANDSCAPE) != turnedBack)
            std::swap(paper.width, paper.height);

        const int32_t dpi = tags(TAG_XRESOLUTION, stream);
        // Without snipping the least size exceeds any page, so limitAxis makes the minimum equal
        // to the page and the only position 0.
        const int32_t least =
            tags.settings().enableSnipping ? toPixels(MIN_SECTION, dpi) : std::numeric_limits<int32_t>::max();
        limitAxis(tags.at(TAG_XPOSITION, stream), tags.at(TAG_IMAGEWIDTH, stream), toPixels(paper.width, dpi), least);
        limitAxis(tags.at(TAG_YPOSITION, stream), tags.at(TAG_IMAGELENGTH, stream), toPixels(paper.height, dpi), least);
    }
}

void OrientationFromProfile(TagModel& tags, const ProfilePaper& paper) {
    const bool landscape = paper.outputImageOrientationPl == EnumOutputImageOrientation::LANDSCAPE;
    const Orientations& inputs = landscape ? LANDSCAPE_INPUTS : PORTRAIT_INPUTS;
    // An unknown orientation counts as a whole turn.
    const auto front = static_cast<int32_t>(std::ranges::find(inputs, paper.paperInputOrientation) - inputs.begin());
    const auto turns = static_cast<int32_t>(paper.backOrientation);

    tags(TAG_DATAORIENTATION) = landscape ? LANDSCAPE : PORTRAIT;
    tags(TAG_SCANORIENTATION, FRONT_SIDE) = front % QUARTER_TURNS + 1;
    // The profile holds the back side as quarter turns from the front. With the front at index 2
    // and three turns, the front tag is 3 and the back tag (2 + 3) % 4 + 1 = 2.
    tags(TAG_SCANORIENTATION, BACK_SIDE) = (front + std::clamp(turns, 0, QUARTER_TURNS - 1)) % QUARTER_TURNS + 1;
}

void OrientationToProfile(const TagModel& tags, ProfilePaper& paper) {
    const int32_t data = tags(TAG_DATAORIENTATION);
    // Unsigned, so that whatever the host has set wraps round.
    const auto front = static_cast<uint32_t>(tags(TAG_SCANORIENTATION, FRONT_SIDE));
    const auto back = static_cast<uint32_t>(tags(TAG_SCANORIENTATION, BACK_SIDE));
    const Orientations& inputs = data == PORTRAIT ? PORTRAIT_INPUTS : LANDSCAPE_INPUTS;

    paper.outputImageOrientationPl =
        data == LANDSCAPE ? EnumOutputImageOrientation::LANDSCAPE : EnumOutputImageOrientation::PORTRAIT;
    // A front value of 0 wraps to the largest number, fails the comparison and gives DEGREES_0, as
    // does one above 4.
    paper.paperInputOrientation = front - 1 < inputs.size() ? inputs[front - 1] : DEGREES_0;
    // The reverse of the sum in OrientationFromProfile: back 2 and front 3 differ by -1, which is
    // 3 modulo four.
    paper.backOrientation = static_cast<EnumRotations>((back - front) % QUARTER_TURNS);
}

void StreamAreaFromProfile(TagModel& tags, const ProfileData& profile, size_t stream) {
    const int32_t dpi = tags(TAG_XRESOLUTION, stream);
    visitStream(profile, stream, [&](const auto& record) {
        // The window then keeps the whole page that RecomputePageArea has given it.
        if (!record.enableSnipping)
            return;
        tags(TAG_XPOSITION, stream) = toPixels(record.imageSectionLeft, dpi);
        tags(TAG_YPOSITION, stream) = toPixels(record.imageSectionTop, dpi);
        tags(TAG_IMAGEWIDTH, stream) = toPixels(record.imageSectionWidth, dpi);
        tags(TAG_IMAGELENGTH, stream) = toPixels(record.imageSectionHeight, dpi);
    });
}

// The whole page is no section, and is written as one without a size.
void SetStreamSection(const TagModel& tags, ProfileData& profile, size_t stream) {
    const auto tenths = [&](Tag tag) { return toTenths(tags(tag, stream), tags(TAG_XRESOLUTION, stream)); };
    // Relies on the maximum that limitAxis has set to the full page.
    const auto isFull = [&](Tag size) { return tags(size, stream) == tags.at(size, stream).maximum; };
    const bool wholePage = tags(TAG_XPOSITION, stream) == 0 && tags(TAG_YPOSITION, stream) == 0 &&
                           isFull(TAG_IMAGEWIDTH) && isFull(TAG_IMAGELENGTH);
    // A size so small that it rounds to 0 tenths, such as one pixel at 600 dpi, counts as no
    // section either.
    const bool snip = !wholePage && tenths(TAG_IMAGEWIDTH) > 0 && tenths(TAG_IMAGELENGTH) > 0;

    visitStream(profile, stream, [&](auto& record) {
        record.enableSnipping = snip;
        record.imageSectionTop = snip ? tenths(TAG_YPOSITION) : 0;
        record.imageSectionLeft = snip ? tenths(TAG_XPOSITION) : 0;
        record.imageSectionWidth = snip ? tenths(TAG_IMAGEWIDTH) : 0;
        record.imageSectionHeight = snip ? tenths(TAG_IMAGELENGTH) : 0;
    });
}

} // namespace

void RecomputePageArea(TagModel& tags) {
    // Sections chosen earlier are lost here, so a caller that wants one has to set it afterwards.
    PageOrientationChoices(tags);
    WindowAreaLimits(tags);
}

void PageSizeDefaults(TagModel& tags, const ProfileData& profile, int32_t pageSize) {
    tags.at(TAG_PAGESIZE).setBoth(pageSize);
    tags.at(TAG_CONFIG_2).setBoth(pageSize);
    // The resolutions must be in place before RecomputePageArea, which uses them for the pixel
    // sizes and for the height of the maximum page.
    for (size_t stream = 0; stream < STREAM_COUNT; ++stream) {
        tags.at(TAG_XRESOLUTION, stream).setBoth(globalResolution(profile));
        tags.at(TAG_YRESOLUTION, stream).setBoth(globalResolution(profile));
    }

    OrientationFromProfile(tags, profile.paper);
    // OrientationFromProfile sets the current values alone, so the defaults are copied from them.
    tags.at(TAG_DATAORIENTATION).defaultValue = tags(TAG_DATAORIENTATION);
    for (const size_t side : SIDES)
        tags.at(TAG_SCANORIENTATION, side).defaultValue = tags(TAG_SCANORIENTATION, side);
    RecomputePageArea(tags);
}

void ProfileToPageTags(TagModel& tags, const ProfileData& profile) {
    OrientationFromProfile(tags, profile.paper);
    const auto page = static_cast<int32_t>(profile.paper.formatSelection);
    if (page == PAGE_SIZE_USER)
        tags.userFormat = {profile.paper.userDefinedFormatW, profile.paper.userDefinedFormatH};
    // A format outside the table leaves the tag's page size as it was.
    if (isPageSize(page))
        tags(TAG_PAGESIZE) = page;

    // The resolutions come first, since the limits of the areas are in their pixels.
    for (size_t stream = 0; stream < STREAM_COUNT; ++stream)
        tags(TAG_XRESOLUTION, stream) = tags(TAG_YRESOLUTION, stream) = StreamResolution(profile, stream);
    RecomputePageArea(tags);
    // Has to follow the recomputation, which would overwrite the sections with the whole page.
    for (size_t stream = 0; stream < STREAM_COUNT; ++stream)
        StreamAreaFromProfile(tags, profile, stream);
}

void pageSizeToProfile(const TagModel& tags, ProfileData& profile) {
    // For a fixed page size the user format is written as 0 by 0.
    const PaperSize user = tags(TAG_PAGESIZE) == PAGE_SIZE_USER ? tags.userFormat : PaperSize();
    profile.paper.formatSelection = static_cast<EnumPaperFormat>(tags(TAG_PAGESIZE));
    profile.paper.userDefinedFormatW = user.width;
    profile.paper.userDefinedFormatH = user.height;
}

void pageTagsToProfile(const TagModel& tags, ProfileData& profile) {
    pageSizeToProfile(tags, profile);
    OrientationToProfile(tags, profile.paper);
    // Comes before the loop because SetStreamResolution measures each stream against it. With
    // windows of 200 and 300 dpi the scan runs at 300, the second stream refers to it and the
    // first gets its own code.
    profile.resolution.resMode = scanResolutionFor(tags).code;
    for (size_t stream = 0; stream < STREAM_COUNT; ++stream) {
        SetStreamResolution(profile, stream, tags(TAG_XRESOLUTION, stream));
        // With snipping disabled, the section fields in the profile are not touched.
        if (tags.settings().enableSnipping)
            SetStreamSection(tags, profile, stream);
    }
}

} // namespace kestra::isis
