/*
 * Works out which images a sheet yields under a profile, and later turns each plan into a file.
 * planSheet goes through the sides and streams in sending order, lets a Planner fill in the
 * header, page and format of each, and cuts the list short where the sheet has a fault. A plan
 * still lacks the file size, which develop adds after rendering and before the sheet's edit runs.
 * ImageRepeater does the same but keeps earlier renderings to copy from.
 */
#include "simulator/firmware/sheet_images.h"

#include "platform/clock.h"
#include "simulator/firmware/framing.h"

#include <algorithm>
#include <stdexcept>

namespace kestra::simulator {
namespace {

constexpr uint32_t STREAM_COUNT = 3;
constexpr uint32_t BITS_PER_PIXEL[STREAM_COUNT] = {24, 8, 1};
constexpr std::string_view IMAGE_LETTERS = "CGBcgb"; // by side and stream

// By EnumStreamResolution, whose first values are those of EnumResolution.
constexpr int RESOLUTIONS[] = {150, 200, 300, 400, 600, 0, 75, 100, 240};
constexpr int FACTORY_RESOLUTION = 200;

// In tenths of a millimetre.
struct Extent {
    int width;
    int height;
};
constexpr int TENTHS_PER_INCH = 254;
constexpr Extent FACTORY_PAPER{2100, 2970};

// By EnumPaperFormat.
constexpr Extent PAPER_FORMATS[] = {
    {MAX_WIDTH, 4318}, {2970, 4200}, {2100, 2970}, {1480, 2100}, {1050, 1480}, {740, 1050},  {2500, 3530}, {1760, 2500},
    {1250, 1760},      {880, 1250},  {2794, 4318}, {2159, 3556}, {2159, 2794}, {1842, 2667}, {1397, 2159},
};

// Unused images come with a mark under this setting, and under any other but DISCARD as their properties alone.
constexpr EnumImageNotUsed MARK_UNUSED{2};

constexpr int32_t BLANK_MARKED = 1;
constexpr int32_t BLANK_DELETED = 2;

// The cast turns a negative code into a huge index, so the one comparison catches codes on both
// sides of the table.
template <class T, size_t N>
T lookUp(const T (&table)[N], auto code, T fallback) {
    const auto index = static_cast<size_t>(code);
    return index < N ? table[index] : fallback;
}

// The 0 in the table and any code outside it both lead to the fallback. A stream with code 5 under
// a 300 dpi scan thus gets 300, while code 3 gives 400.
int resolutionOf(auto code, int fallback) {
    const int resolution = lookUp(RESOLUTIONS, code, 0);
    return resolution != 0 ? resolution : fallback;
}

Extent paperExtent(const ProfilePaper& paper) {
    Extent extent = lookUp(PAPER_FORMATS, paper.formatSelection, FACTORY_PAPER);
    // A user-defined size counts only when both measures are positive; otherwise the result of the
    // lookup stands.
    if (paper.formatSelection == EnumPaperFormat::USER_DEFINED && paper.userDefinedFormatW > 0 &&
        paper.userDefinedFormatH > 0)
        extent = {paper.userDefinedFormatW, paper.userDefinedFormatH};
    // The swap comes last so that it turns user-defined sizes as well: 2100 by 2970 becomes 2970
    // by 2100.
    if (paper.outputImageOrientationPl == EnumOutputImageOrientation::LANDSCAPE)
        std::swap(extent.width, extent.height);
    return extent;
}

// Half an inch's worth of tenths is added to round to the nearest pixel: 2100 at 200 dpi is
// (420000 + 127) / 254 = 1654. The length is capped before the 64-bit product, and the result is
// at least 1, so no side of a page is empty.
uint32_t toPixels(int64_t tenths, int resolution) {
    const int64_t pixels = (std::min<int64_t>(tenths, MAX_LENGTH) * resolution + TENTHS_PER_INCH / 2) / TENTHS_PER_INCH;
    return static_cast<uint32_t>(std::max<int64_t>(pixels, 1));
}

Encoding encodingOf(EnumCompression compression, uint32_t stream) {
    // JPEG cannot hold one-bit pixels, so a bitonal stream that asks for it gets Group 4 instead.
    if (compression == EnumCompression::JPEG)
        return stream == KES_IP_STREAM_BITONAL ? Encoding::Group4 : Encoding::Jpeg;
    return compression == EnumCompression::UNCOMPRESSED_TIFF ? Encoding::Tiff : Encoding::Bmp;
}

// The order of the profile, followed by whichever images it fails to name.
std::string imageOrder(const ProfileData& profile) {
    std::string order;
    // Unknown letters are skipped and a repeated one keeps its first place, so the result names
    // all six images once. "gCx" becomes "gCGBcb".
    for (const char letter : profile.interfacing.ifImageOrder + std::string(IMAGE_LETTERS)) {
        if (IMAGE_LETTERS.find(letter) != std::string::npos && order.find(letter) == std::string::npos)
            order += letter;
    }
    return order;
}

// A text that fills its field loses its NUL, as on the wire.
template <size_t N>
void copyText(char (&field)[N], std::string_view text) {
    // Only the text itself is written. A shorter one ends in a NUL because plan() starts from a
    // zeroed record.
    text.copy(field, N);
}

// The search resumes behind the inserted value, so a value that contains the token is not expanded
// again. The token must not be empty.
void replaceAll(std::string& text, const std::string& token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

// Plans the images of one sheet. It keeps references to the profile, the equipment and the sheet,
// so it must not outlive them.
class Planner {
public:
    Planner(const ProfileData& profile, const Equipment& equipment, const Sheet& sheet, uint64_t seqId)
        : m_profile(profile), m_equipment(equipment), m_sheet(sheet), m_seqId(seqId) {}

    // Gives nothing for an image that is not to be sent at all, and a plan without a format for
    // one of which only the header goes out. The side and stream are entered first because the
    // later steps read them from the header.
    std::optional<PlannedImage> plan(uint32_t sideIndex, uint32_t stream) const {
        const ProfileSide& side = m_profile.sides[sideIndex];
        const bool blank = sideIndex == FRONT_SIDE ? m_sheet.blankFront : m_sheet.blankBack;
        const bool used = isUsed(side, stream, blank);
        if (!used && (!side.enabledStreamControl || side.streamControl.imageNotUsed == EnumImageNotUsed::DISCARD))
            return std::nullopt;

        PlannedImage image{.page = {m_seqId, sideIndex, {}, BITS_PER_PIXEL[stream], blank}, .edit = m_sheet.edit};
        // Both values equal the size of the record, so the file follows the header without a gap.
        image.info.length = image.info.imageOffset = sizeof image.info;
        ImageProperties_t& properties = image.info.imageproperties;
        properties.stream = stream;
        properties.side = sideIndex;
        describeSheet(properties);
        describePrinting(properties);

        if (stream == KES_IP_STREAM_COLOR)
            applyStream(image, side.color);
        else if (stream == KES_IP_STREAM_GRAY)
            applyStream(image, side.gray);
        else
            applyStream(image, side.bitonal);
        // This has to come before the format may be dropped below, since it reads the format. A
        // deleted image therefore still reports the resolution and dimensions it would have had.
        describeFile(image);

        // A blank side is marked at least. With a positive threshold it counts as deleted, and
        // then it keeps its file only if the profile asks to transfer white images.
        if (blank && side.enabledBlankPageDetection) {
            const bool deleted = side.blankPageDetection.deleteThres > 0;
            properties.deleteFlag[0] = deleted ? BLANK_DELETED : BLANK_MARKED;
            if (deleted && !side.blankPageDetection.transferWhiteImgAtRemove)
                image.format.reset();
        }
        // This is independent of the blank check, so an unused image of a blank side can carry
        // both flags.
        if (!used) {
            properties.deleteFlag[1] = 1;
            if (side.streamControl.imageNotUsed != MARK_UNUSED)
                image.format.reset();
        }
        return image;
    }

private:
    // Colour detection finds colour on every page that is not blank.
    static bool isUsed(const ProfileSide& side, uint32_t stream, bool blank) {
        // Without stream control the three switches are independent, and a side may yield several
        // images. With it exactly one stream is in use.
        if (!side.enabledStreamControl)
            return std::array{side.enabledColor, side.enabledGray, side.enabledBitonal}[stream];
        // A negative setting becomes a large number here, so it counts as out of range and leaves
        // the choice to colour detection.
        const auto chosen = static_cast<uint32_t>(side.streamControl.defaultStream);
        return stream ==
               (chosen < STREAM_COUNT ? chosen : uint32_t{blank ? KES_IP_STREAM_BITONAL : KES_IP_STREAM_COLOR});
    }

    int scanResolution() const { return resolutionOf(m_profile.resolution.resMode, FACTORY_RESOLUTION); }
    // Headers and printed texts take the counter as unsigned: -1 appears as 4294967295.
    uint32_t counter(size_t index) const { return static_cast<uint32_t>(m_profile.counter[index].value); }

    void describeSheet(ImageProperties_t& properties) const {
        properties.seqId = m_seqId;
        for (size_t index = 0; index < COUNTER_COUNT; ++index)
            properties.counter[index] = counter(index);

        copyText(properties.date, platform::formatText("%04d%02d%02d", m_time.year, m_time.month, m_time.day));
        copyText(properties.time, platform::formatText("%02d%02d%02d%03d", m_time.hour, m_time.minute, m_time.second,
                                                       m_time.millisecond()));

        properties.scanResolution = scanResolution();
        properties.inputHopper = m_equipment.rightFeeder;
        properties.outputHopper = m_equipment.upperOutput;
        properties.barcodeType = m_sheet.barcodeType;
        copyText(properties.barcodeText, m_sheet.barcode);
        properties.barcode2DType = !m_sheet.qrCode.empty();
        copyText(properties.barcode2DText, m_sheet.qrCode);
        properties.patchCode = m_sheet.patchCode;
        // A fault of the double-feed type marks the images even when the sheet's own flag is off.
        properties.doubleFeed = m_sheet.doubleFeed || (m_sheet.fault && m_sheet.fault->type == DOUBLE_FEED.type);
    }

    void describePrinting(ImageProperties_t& properties) const {
        const auto print = [&](PrintedText_t& printed, const auto& settings) {
            printed.printed = settings.isOnDefault;
            if (settings.isOnDefault)
                copyText(printed.text, expandTokens(settings.text));
        };
        // Each image lists the imprinter texts of both sides, but the stamp only of its own side.
        for (size_t side = 0; side < SIDE_COUNT; ++side)
            print(properties.imprinter[side], m_profile.annotations.sides[side]);
        print(properties.stamp, m_profile.annotations.bates[properties.side]);
        copyText(properties.fixedText, m_profile.annotations.fixedText.text);
    }

    // Only the counters and the sequence id; any other token is printed as it stands.
    std::string expandTokens(std::string text) const {
        // Tokens count from 1, so "%CNT1%" stands for the counter at index 0.
        for (size_t index = 0; index < COUNTER_COUNT; ++index)
            replaceAll(text, "%CNT" + std::to_string(index + 1) + "%", std::to_string(counter(index)));
        replaceAll(text, "%SID%", std::to_string(m_seqId));
        return text;
    }

    // Takes the settings of any stream. Their types do not share all members, so the quality and
    // the colour profile are handled only where the type has them. The format must be set before
    // the page size, which depends on its resolution.
    void applyStream(PlannedImage& image, const auto& settings) const {
        ImageProperties_t& properties = image.info.imageproperties;
        FileFormat& format = image.format.emplace();
        format.encoding = encodingOf(settings.compression, properties.stream);
        format.resolution = resolutionOf(settings.resolution, scanResolution());
        if constexpr (requires { settings.jpegQuality; }) {
            // A quality of 0 or less leaves the default of FileFormat in place.
            if (settings.jpegQuality > 0)
                format.jpegQuality = settings.jpegQuality;
        }
        if constexpr (requires { settings.convertToProfile; }) {
            // Converting to a profile embeds one too, even if attaching is off.
            if (settings.attachIccProfile || settings.convertToProfile != EnumIccTarget::NONE)
                format.iccProfile = m_equipment.iccProfiles[properties.side];
        }

        // A section without a positive width and height is ignored, and the whole paper is imaged.
        properties.snip = settings.enableSnipping && settings.imageSectionWidth > 0 && settings.imageSectionHeight > 0;
        const Extent extent = properties.snip ? Extent{settings.imageSectionWidth, settings.imageSectionHeight}
                                              : paperExtent(m_profile.paper);
        // A fixed page size overrides paper, section and resolution alike. Otherwise the stream's
        // own resolution counts: A4 is 1654 pixels wide at 200 dpi but 827 at 100.
        image.page.size = m_equipment.pageSize.value_or(
            PixelSize{toPixels(extent.width, format.resolution), toPixels(extent.height, format.resolution)});
    }

    static void describeFile(PlannedImage& image) {
        const Encoding encoding = image.format->encoding;
        ImageProperties_t& properties = image.info.imageproperties;
        properties.resolution = image.format->resolution;
        properties.lines = static_cast<int32_t>(image.page.size.height);
        properties.bytesPerLine = static_cast<int32_t>(bytesPerLine(image.page, encoding));
        properties.pixelsPerLine = static_cast<int32_t>(image.page.size.width);
        properties.bitsPerPixel = static_cast<int32_t>(image.page.bitsPerPixel);
        // Group 4 data travels in a TIFF file, so the compression field is what tells it from a
        // plain TIFF.
        properties.fileformat = encoding == Encoding::Bmp    ? KES_IP_FILEFORMAT_BMP
                                : encoding == Encoding::Jpeg ? KES_IP_FILEFORMAT_JPEG
                                                             : KES_IP_FILEFORMAT_TIFF;
        properties.compression = encoding == Encoding::Group4 ? KES_IP_COMPRESSION_GROUP4
                                 : encoding == Encoding::Jpeg ? KES_IP_COMPRESSION_JPEG
                                                              : KES_IP_COMPRESSION_NONE;
    }

    const ProfileData& m_profile;
    const Equipment& m_equipment;
    const Sheet& m_sheet;
    const uint64_t m_seqId;
    // The clock is read once for each Planner, so all images of a sheet carry the same date and
    // time.
    const platform::LocalTime m_time = platform::LocalTime::now();
};

} // namespace

std::vector<PlannedImage> planSheet(const ProfileData& profile, const Equipment& equipment, const Sheet& sheet,
                                    uint64_t seqId) {
    const Planner planner(profile, equipment, sheet, seqId);
    std::vector<PlannedImage> images;
    for (const char letter : imageOrder(profile)) {
        // The position gives side and stream together: "g" is at 4, and 4 / 3 = 1 is the side, 4 %
        // 3 = 1 the stream. The search cannot fail, as imageOrder lets through no other letters.
        const auto index = static_cast<uint32_t>(IMAGE_LETTERS.find(letter));
        if (auto image = planner.plan(index / STREAM_COUNT, index % STREAM_COUNT))
            images.push_back(std::move(*image));
    }
    // With six images planned and imagesBefore at 2, the first two in sending order remain. The
    // comparison matters because resize would otherwise try to lengthen the list, and ALL_IMAGES
    // is the largest possible size.
    if (sheet.fault && sheet.fault->imagesBefore < images.size())
        images.resize(sheet.fault->imagesBefore);
    return images;
}

namespace {

std::vector<uint8_t> render(const PlannedImage& image) {
    if (!image.format)
        return {};
    // The product is taken in 64 bits, where it cannot wrap, and is checked before the page is
    // encoded.
    const uint64_t pixelsSize = uint64_t{bytesPerLine(image.page, image.format->encoding)} * image.page.size.height;
    if (pixelsSize + IMAGE_FRAME_ROOM > protocol::DataObject::MAX_LENGTH)
        throw std::length_error("The image does not fit into a data object.");
    return encodePage(image.page, *image.format, IMAGE_FRAME_ROOM);
}

std::vector<uint8_t> complete(PlannedImage& image, std::vector<uint8_t> file) {
    // The size is entered before the edit runs, so the edit sees the real value and whatever it
    // writes there stands. An image without a file gets size 0 and is edited all the same.
    image.info.imageproperties.size = static_cast<uint32_t>(file.size());
    if (image.edit)
        image.edit(image.info, file);
    return file;
}

} // namespace

std::vector<uint8_t> develop(PlannedImage& image) {
    return complete(image, render(image));
}

std::vector<uint8_t> ImageRepeater::develop(PlannedImage& image) {
    if (!image.format)
        return complete(image, {});

    const uint32_t stream = image.info.imageproperties.stream;
    auto rendered = std::ranges::find_if(m_rendered, [&](const Rendered& earlier) {
        return earlier.page.side == image.page.side && earlier.stream == stream;
    });
    // The sheet's number is replaced by that of the kept rendering, so the comparison below
    // ignores it while every other property of the page still counts.
    Page look = image.page;
    if (rendered != m_rendered.end())
        look.sheet = rendered->page.sheet;
    if (rendered == m_rendered.end() || rendered->page != look || rendered->format != *image.format) {
        // The old rendering goes before the new one is made, which keeps one entry for each side
        // and stream. If rendering throws, no entry is left and the next image is rendered afresh.
        if (rendered != m_rendered.end())
            m_rendered.erase(rendered);
        m_rendered.push_back({image.page, stream, *image.format, render(image)});
        // Adding to the vector may move its elements, so the iterator has to be taken anew.
        rendered = std::prev(m_rendered.end());
    }

    // With the room that framing needs, so that the copy is never moved again.
    std::vector<uint8_t> file;
    // The edit gets this copy, so its changes never reach the kept file or later sheets.
    file.reserve(rendered->file.size() + IMAGE_FRAME_ROOM);
    file.assign(rendered->file.begin(), rendered->file.end());
    return complete(image, std::move(file));
}

} // namespace kestra::simulator
