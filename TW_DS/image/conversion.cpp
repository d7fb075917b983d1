#include "TW_DS/image/conversion.h"

#include "TW_DS/log.h"
#include "imaging/bmp_layout.h"
#include "imaging/memory_tiff.h"
#include "profile/assertion.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace kestra {
namespace {

using Span = std::span<uint8_t>;

constexpr size_t BMP_INFO_AT = 14;
constexpr size_t BMP_COLORS_USED_AT = 46;
constexpr size_t BMP_SMALLEST_INFO = 40;
constexpr size_t BMP_PALETTE_ENTRY = 4;
constexpr uint32_t MOST_PALETTE_BITS = 8;
constexpr size_t COLOR_BYTES = 3;

[[noreturn]] void refuse(const char* reason) {
    throw std::runtime_error(reason);
}

Span partOf(Span file, uint64_t offset, uint64_t size) {
    if (size == 0 || !fitsInside(offset, size, file.size()))
        refuse("The image does not lie inside its file");
    return file.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
}

BmpLayout layoutOf(Span file, const ImageProperties_t& properties) {
    const auto layout = readBmpLayout(file, properties.pixelsPerLine, properties.lines, properties.bytesPerLine);
    if (!layout || properties.compression != KES_IP_COMPRESSION_NONE)
        refuse("The BMP file does not fit its properties");
    return *layout;
}

// A DIB has its pixels right behind the palette, where a file may leave a gap.
Span packDib(Span file, const ImageProperties_t& properties) {
    assertThat(properties.fileformat == KES_IP_FILEFORMAT_BMP, "ip->fileformat == KES_IP_FILEFORMAT_BMP");
    const BmpLayout layout = layoutOf(file, properties);

    const uint64_t infoSize = load<uint32_t>(file, BMP_INFO_AT);
    uint64_t colors = load<uint32_t>(file, BMP_COLORS_USED_AT);
    if (colors == 0 && layout.bitCount <= MOST_PALETTE_BITS)
        colors = uint64_t{1} << layout.bitCount;
    const uint64_t headSize = infoSize + colors * BMP_PALETTE_ENTRY;
    if (infoSize < BMP_SMALLEST_INFO || !fitsInside(BMP_INFO_AT, headSize, layout.dataOffset))
        refuse("The BMP file's header and palette do not fit before its pixels");

    const Span dib = file.subspan(layout.dataOffset - static_cast<size_t>(headSize));
    std::memmove(dib.data(), &file[BMP_INFO_AT], static_cast<size_t>(headSize));
    return dib;
}

// Three bytes of padding count as a pixel, and fewer become zero.
void convertBgrToRgb(Span target, Bytes source) {
    const size_t pixelBytes = source.size() - source.size() % COLOR_BYTES;
    uint8_t* __restrict to = target.data();
    const uint8_t* __restrict from = source.data();
    for (size_t at = 0; at < pixelBytes; at += COLOR_BYTES) {
        to[at] = from[at + 2];
        to[at + 1] = from[at + 1];
        to[at + 2] = from[at];
    }
    std::ranges::fill(target.subspan(pixelBytes), 0);
}

void copyRow(Span target, Bytes source) {
    std::ranges::copy(source, target.begin());
}

Span rowsOfBmp(Span file, const ImageProperties_t& properties) {
    const BmpLayout layout = layoutOf(file, properties);
    const Span rows = file.subspan(layout.dataOffset, layout.lines * layout.bytesPerLine);
    const auto row = [&](size_t index) { return rows.subspan(index * layout.bytesPerLine, layout.bytesPerLine); };

    const bool color = layout.bitCount == COLOR_BITS;
    const auto convert = color ? convertBgrToRgb : copyRow;
    logInfo(color ? "Do BGR bottom-up to RBG top-down conversion" : "Do bottom-up to top-down conversion");

    // Each row changes places with its mirror image. In a top-down file, and in the middle, that is the row itself.
    std::vector<uint8_t> spare(layout.bytesPerLine);
    for (size_t index = 0; index < layout.lines; ++index) {
        const size_t mirror = layout.bottomUp ? layout.lines - 1 - index : index;
        if (mirror < index)
            break;
        copyRow(spare, row(index));
        if (mirror != index)
            convert(row(index), row(mirror));
        convert(row(mirror), spare);
    }
    logInfo("Finished conversion");
    return rows;
}

uint64_t sizeOfRows(const ImageProperties_t& properties) {
    const int64_t bytesPerLine = std::max(int32_t{properties.bytesPerLine}, 0);
    return static_cast<uint64_t>(bytesPerLine * std::abs(int64_t{properties.lines}));
}

Span imageData(Span file, const ImageProperties_t& properties) {
    std::optional<uint64_t> size;
    if (properties.compression == KES_IP_COMPRESSION_NONE)
        size = sizeOfRows(properties);

    uint64_t offset = 0;
    if (properties.fileformat == KES_IP_FILEFORMAT_TIFF || isGroup4(properties.compression)) {
        const imaging::TiffReader tiff(file);
        if (isGroup4(properties.compression)) {
            size = tiff.firstStripByteCount();
            assertThat(size.has_value(), "TIFFGetField(kesTIFF, TIFFTAG_STRIPBYTECOUNTS, &stripsize)");
        }
        const auto strip = tiff.firstStripOffset();
        assertThat(strip.has_value(), "TIFFGetField(kesTIFF, TIFFTAG_STRIPOFFSETS, &imageOffset)");
        offset = *strip;
    }
    return partOf(file, offset, size.value_or(file.size() - offset));
}

} // namespace

Span convertForTransfer(Span file, const ImageProperties_t& properties, TW_UINT16 mechanism) {
    switch (mechanism) {
    case TWSX_NATIVE:
        return packDib(file, properties);
    case TWSX_MEMORY:
        return properties.fileformat == KES_IP_FILEFORMAT_BMP ? rowsOfBmp(file, properties)
                                                              : imageData(file, properties);
    case TWSX_MEMFILE:
        return file;
    default:
        refuse("Unsupported xferSetting");
    }
}

} // namespace kestra
