/*
 * Turns a page into the bytes of a complete BMP, TIFF or JPEG file in memory. encodePage picks the
 * encoder by format. The uncompressed ones know their pixel size in advance, so they write the
 * headers, extend the same buffer and have renderRow draw into it. Group 4 and JPEG must compress
 * a fully rendered page first, and then build or patch the headers around the result. Header
 * fields are laid out by the types of the values passed to append, so changing a type moves all
 * that follows.
 */
#include "simulator/pages/image_file.h"

#include "imaging/memory_tiff.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

namespace kestra::simulator {
namespace {

using Buffer = std::vector<uint8_t>;

// Appends little-endian fields, each as wide as its type.
template <class... Fields>
void append(Buffer& file, Fields... fields) {
    ((file.resize(file.size() + sizeof fields), store(file, file.size() - sizeof fields, fields)), ...);
}

void appendBytes(Buffer& file, Bytes bytes) {
    file.insert(file.end(), bytes.begin(), bytes.end());
}

// Adds `size` zero bytes, moving the file for the last time.
std::span<uint8_t> extend(Buffer& file, size_t size, size_t room) {
    // Reserving the extra room before resizing keeps a later growth by `room` bytes from
    // reallocating. The returned span points into the buffer and ends with the next reallocation.
    file.reserve(file.size() + size + room);
    file.resize(file.size() + size);
    return std::span(file).last(size);
}

// ---- BMP ----

constexpr uint32_t BMP_FILE_HEADER_SIZE = 14;
constexpr uint32_t BMP_INFO_HEADER_SIZE = 40;

Buffer encodeBmp(const Page& page, const FileFormat& format, size_t room) {
    // A colour row of 5 pixels has 15 bytes and a stride of 16.
    const size_t stride = bytesPerLine(page, Encoding::Bmp);
    const auto pixelsSize = static_cast<uint32_t>(stride * page.size.height);
    // 1 bit gives 2 palette entries and 8 bits give 256, while 24 bits have no palette. At 4 bytes
    // an entry, the pixels begin at 62, 1078 or 54.
    const uint32_t colors = page.bitsPerPixel <= 8 ? 1 << page.bitsPerPixel : 0;
    const uint32_t pixelsOffset = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE + 4 * colors;
    // An inch is 0.0254 m, hence 10000 / 254, and adding half the divisor rounds to the nearest:
    // 200 dpi becomes 7874.
    const uint32_t dotsPerMetre = (format.resolution * 10000 + 127) / 254;

    Buffer file;
    append(file, 'B', 'M', pixelsOffset + pixelsSize, uint32_t{0}, pixelsOffset);
    // A positive height declares the rows bottom-up, which the loop below must match.
    append(file, BMP_INFO_HEADER_SIZE, page.size.width, page.size.height, uint16_t{1},
           static_cast<uint16_t>(page.bitsPerPixel), uint32_t{0}, pixelsSize, dotsPerMetre, dotsPerMetre, colors,
           colors);
    // Spreads the greys evenly and repeats each in three bytes: entry 1 of 2 is 0xFFFFFF, entry
    // 128 of 256 is 0x808080. Without a palette the loop never runs, so its divisor does not
    // matter.
    for (uint32_t index = 0; index < colors; ++index)
        append(file, index * 255 / (colors - 1) * 0x010101);

    const std::span<uint8_t> pixels = extend(file, pixelsSize, room);
    for (uint32_t y = 0; y < page.size.height; ++y) {
        // The top row goes last: with 3 rows, row 0 lands in slot 2. The padding keeps the zeros
        // from extend, as renderRow writes no further than rowSize().
        uint8_t* const row = &pixels[(page.size.height - 1 - y) * stride];
        renderRow(page, y, {row, stride});
        // BMP wants blue first, renderRow delivers red first. The loop ends at rowSize() and not
        // at the stride, to leave the padding alone.
        if (page.bitsPerPixel == 24) {
            for (uint8_t *pixel = row, *end = row + page.rowSize(); pixel != end; pixel += 3)
                std::swap(pixel[0], pixel[2]);
        }
    }
    return file;
}

// ---- TIFF ----

void renderTiffStrip(const Page& page, std::span<uint8_t> strip) {
    for (uint32_t y = 0; y < page.size.height; ++y) {
        const std::span<uint8_t> row = strip.subspan(y * page.rowSize(), page.rowSize());
        renderRow(page, y, row);
        // The directory declares bitonal pages as 0 for white, the reverse of renderRow. Inverting
        // also sets the unused bits at the end, so they are cleared again: at 10 pixels the last
        // byte is masked with 0xC0, keeping its upper 2 bits.
        if (page.bitsPerPixel == 1) {
            std::ranges::transform(row, row.begin(), std::bit_not<uint8_t>());
            row.back() &= 0xFF << (row.size() * 8 - page.size.width);
        }
    }
}

// Lets libtiff write a whole file in memory, then takes out just the compressed strip, because
// tiffHead writes the directory itself. Tags not set here keep libtiff's defaults of one 1-bit
// sample and a single strip, so the page must be bitonal.
Buffer compressGroup4(const Page& page) {
    Buffer strip(page.rowSize() * page.size.height);
    renderTiffStrip(page, strip);

    imaging::TiffWriter writer(strip.size());
    TIFFSetField(writer.handle(), TIFFTAG_IMAGEWIDTH, page.size.width);
    TIFFSetField(writer.handle(), TIFFTAG_IMAGELENGTH, page.size.height);
    TIFFSetField(writer.handle(), TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFWriteEncodedStrip(writer.handle(), 0, strip.data(), static_cast<tmsize_t>(strip.size()));
    const platform::SharedBuffer file = writer.finish();

    const imaging::TiffReader reader(file.bytes());
    const uint8_t* const compressed = file.data() + reader.firstStripOffset().value();
    // Copies the strip, since `file` ends with this function.
    return {compressed, compressed + reader.firstStripByteCount().value()};
}

// Everything but the strip, which follows at once: the header, the values too long for their entries, the directory.
Buffer tiffHead(const Page& page, const FileFormat& format, size_t stripSize) {
    // The members add up to 12 bytes without padding, the size of a directory entry, so append can
    // store an Entry as a whole.
    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        uint32_t value;
    };
    // These follow from the order of the appends below: 8 bytes of header, three 2-byte depths up
    // to 14, an 8-byte fraction up to 22, then the profile.
    constexpr uint32_t DIRECTORY_POINTER = 4, DEPTHS_OFFSET = 8, RESOLUTION_OFFSET = 14, PROFILE_OFFSET = 22;

    Buffer file;
    append(file, 'I', 'I', uint16_t{TIFF_VERSION_CLASSIC}, uint32_t{0});
    append(file, uint16_t{8}, uint16_t{8}, uint16_t{8}, format.resolution, uint32_t{1});
    appendBytes(file, format.iccProfile);
    // A directory must start at an even offset: a profile of 5 bytes ends at 27, so the directory
    // starts at 28. Only now can the pointer in the header replace its zero.
    file.resize(roundUp(file.size(), 2));
    store(file, DIRECTORY_POINTER, static_cast<uint32_t>(file.size()));

    const bool color = page.bitsPerPixel == 24;
    const uint32_t samples = color ? 3 : 1;
    const uint32_t compression = format.encoding == Encoding::Group4 ? COMPRESSION_CCITTFAX4 : COMPRESSION_NONE;
    const uint32_t photometric = color                    ? PHOTOMETRIC_RGB
                                 : page.bitsPerPixel == 8 ? PHOTOMETRIC_MINISBLACK
                                                          : PHOTOMETRIC_MINISWHITE;
    // Entries must stay sorted by tag; the profile's tag is the highest and may be added at the
    // end. A value of up to 4 bytes sits in the entry itself, so one depth fits, but three need an
    // offset.
    std::vector<Entry> entries{
        {TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, page.size.width},
        {TIFFTAG_IMAGELENGTH, TIFF_LONG, 1, page.size.height},
        {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, samples, color ? DEPTHS_OFFSET : page.bitsPerPixel},
        {TIFFTAG_COMPRESSION, TIFF_SHORT, 1, compression},
        {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, 1, photometric},
        {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 1, 0},
        {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1, samples},
        {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, 1, page.size.height},
        {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, 1, static_cast<uint32_t>(stripSize)},
        {TIFFTAG_XRESOLUTION, TIFF_RATIONAL, 1, RESOLUTION_OFFSET},
        {TIFFTAG_YRESOLUTION, TIFF_RATIONAL, 1, RESOLUTION_OFFSET},
        {TIFFTAG_PLANARCONFIG, TIFF_SHORT, 1, PLANARCONFIG_CONTIG},
        {TIFFTAG_RESOLUTIONUNIT, TIFF_SHORT, 1, RESUNIT_INCH},
    };
    if (const auto size = static_cast<uint32_t>(format.iccProfile.size()))
        entries.push_back({TIFFTAG_ICCPROFILE, TIFF_UNDEFINED, size, PROFILE_OFFSET});

    append(file, static_cast<uint16_t>(entries.size()));
    // Must come after the last entry is added, as it counts them. Without a profile the entries
    // start at 24, 13 of them end at 180, and the closing zero puts the strip at 184.
    const size_t end = file.size() + entries.size() * sizeof(Entry) + sizeof(uint32_t);
    std::ranges::find(entries, TIFFTAG_STRIPOFFSETS, &Entry::tag)->value = static_cast<uint32_t>(end);
    for (const Entry& entry : entries)
        append(file, entry);
    append(file, uint32_t{0}); // no further directory
    return file;
}

Buffer encodeTiff(const Page& page, const FileFormat& format, size_t room) {
    const size_t stripSize = page.rowSize() * page.size.height;
    Buffer file = tiffHead(page, format, stripSize);
    renderTiffStrip(page, extend(file, stripSize, room));
    return file;
}

// The strip is compressed first because the directory states its length.
Buffer encodeGroup4(const Page& page, const FileFormat& format) {
    const Buffer strip = compressGroup4(page);
    Buffer file = tiffHead(page, format, strip.size());
    appendBytes(file, strip);
    return file;
}

// ---- JPEG ----

// The encoder begins with the start marker and a JFIF segment, in which it states no resolution.
constexpr size_t JFIF_DENSITY_OFFSET = 13;
// Two bytes of start marker, two of segment marker and 16 of segment.
constexpr size_t JFIF_END = 20;

// Swaps the two bytes, so that the little-endian store puts the high one first: 0xFFE2 becomes
// 0xE2FF and is stored as FF E2.
constexpr uint16_t bigEndian(size_t value) {
    return static_cast<uint16_t>(value >> 8 | value << 8);
}

// A colour profile as a run of APP2 segments.
Buffer iccSegments(Bytes profile) {
    constexpr uint16_t APP2 = 0xFFE2;
    constexpr char LABEL[] = "ICC_PROFILE";
    constexpr size_t OVERHEAD = 2 + sizeof LABEL + 2; // the length, the label, the chunk's number and the count
    // A segment's 16-bit length counts itself but not the marker, which leaves 65519 bytes of
    // profile after 16 of overhead.
    constexpr size_t CHUNK_SIZE = 0xFFFF - OVERHEAD;

    Buffer segments;
    // Rounds up: 100000 bytes make two chunks, of 65519 and 34481. Number and count have one byte
    // each, so a profile may take up to 255 segments. An empty one gives none.
    const auto count = static_cast<uint8_t>((profile.size() + CHUNK_SIZE - 1) / CHUNK_SIZE);
    for (uint8_t number = 1; !profile.empty(); ++number) {
        const Bytes chunk = profile.first(std::min(profile.size(), CHUNK_SIZE));
        append(segments, bigEndian(APP2), bigEndian(OVERHEAD + chunk.size()), std::to_array(LABEL), number, count);
        appendBytes(segments, chunk);
        profile = profile.subspan(chunk.size());
    }
    return segments;
}

Buffer encodeJpeg(const Page& page, const FileFormat& format) {
    Buffer file;
    // The encoder delivers its output in pieces. The lambda must capture nothing to convert to a
    // plain function pointer, so the buffer arrives as the context.
    const auto write = [](void* context, void* data, int size) {
        appendBytes(*static_cast<Buffer*>(context), {static_cast<uint8_t*>(data), static_cast<size_t>(size)});
    };
    // The component count is 3 for colour and 1 for grey. For a bitonal page it is 0, which the
    // encoder refuses, and that leads to the exception.
    if (!stbi_write_jpg_to_func(write, &file, static_cast<int>(page.size.width), static_cast<int>(page.size.height),
                                static_cast<int>(page.bitsPerPixel / 8), renderPage(page).data(), format.jpegQuality))
        throw std::invalid_argument("The page cannot be a JPEG.");

    constexpr uint8_t DOTS_PER_INCH = 1;
    store(file, JFIF_DENSITY_OFFSET, DOTS_PER_INCH);
    store(file, JFIF_DENSITY_OFFSET + 1, std::array{bigEndian(format.resolution), bigEndian(format.resolution)});
    const Buffer segments = iccSegments(format.iccProfile);
    // The JFIF segment has to stay directly behind the start marker, so the profile goes in after
    // it.
    file.insert(file.begin() + JFIF_END, segments.begin(), segments.end());
    return file;
}

} // namespace

size_t bytesPerLine(const Page& page, Encoding encoding) {
    return roundUp(page.rowSize(), encoding == Encoding::Bmp ? 4 : 1);
}

// `room` reaches only the uncompressed formats; the others ignore it.
std::vector<uint8_t> encodePage(const Page& page, const FileFormat& format, size_t room) {
    switch (format.encoding) {
    case Encoding::Tiff:
        return encodeTiff(page, format, room);
    case Encoding::Group4:
        return encodeGroup4(page, format);
    case Encoding::Jpeg:
        return encodeJpeg(page, format);
    default:
        return encodeBmp(page, format, room);
    }
}

} // namespace kestra::simulator
