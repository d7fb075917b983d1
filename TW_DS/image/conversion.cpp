#include "TW_DS/image/conversion.h"

#include "TW_DS/log.h"
#include "imaging/bmp_layout.h"
#include "imaging/memory_tiff.h"
#include "profile/assertion.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// Four pixels are three words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3, lowest byte first. Moving the bytes within
// and between them takes a third less time than moving them one by one, and words of 32 bits suit the 32-bit build
// best, which is the one that ships.
void swapFourPixels(Span to, Bytes from) {
    constexpr uint32_t BYTE = 0xFF;
    constexpr uint32_t HIGH = BYTE << 24;
    const auto a = load<uint32_t>(from, 0);
    const auto b = load<uint32_t>(from, 4);
    const auto c = load<uint32_t>(from, 8);
    store<uint32_t>(to, 0, (a >> 16 & BYTE) | (a & BYTE << 8) | (a & BYTE) << 16 | (b << 16 & HIGH));
    store<uint32_t>(to, 4, (b & BYTE) | (a >> 16 & BYTE << 8) | (c & BYTE) << 16 | (b & HIGH));
    store<uint32_t>(to, 8, (b >> 16 & BYTE) | (c >> 16 & BYTE << 8) | (c & BYTE << 16) | (c << 16 & HIGH));
}

// Three bytes of padding count as a pixel, and fewer become zero.
void convertBgrToRgb(Span target, Bytes source) {
    constexpr size_t FOUR_PIXELS = 4 * COLOR_BYTES;
    const size_t pixelBytes = source.size() - source.size() % COLOR_BYTES;
    size_t at = 0;
    for (; at + FOUR_PIXELS <= pixelBytes; at += FOUR_PIXELS)
        swapFourPixels(target.subspan(at, FOUR_PIXELS), source.subspan(at, FOUR_PIXELS));
    for (; at < pixelBytes; at += COLOR_BYTES) {
        target[at] = source[at + 2];
        target[at + 1] = source[at + 1];
        target[at + 2] = source[at];
    }
    std::ranges::fill(target.subspan(pixelBytes), 0);
}

// Not std::ranges::copy, which is a loop of single bytes here.
void copyRow(Span target, Bytes source) {
    std::memcpy(target.data(), source.data(), source.size());
}

TransferBytes rowsOfBmp(Span file, const ImageProperties_t& properties) {
    const BmpLayout layout = layoutOf(file, properties);
    const bool color = layout.bitCount == COLOR_BITS;
    logInfo(color ? "Do BGR bottom-up to RBG top-down conversion" : "Do bottom-up to top-down conversion");
    const TransferBytes rows(file.subspan(layout.dataOffset, layout.lines * layout.bytesPerLine),
                             TransferBytes::Rows{layout.bytesPerLine, layout.bottomUp, color});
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

TransferBytes convertForTransfer(Span file, const ImageProperties_t& properties, TW_UINT16 mechanism) {
    switch (mechanism) {
    case TWSX_NATIVE:
        return TransferBytes(packDib(file, properties));
    case TWSX_MEMORY:
        return properties.fileformat == KES_IP_FILEFORMAT_BMP ? rowsOfBmp(file, properties)
                                                              : TransferBytes(imageData(file, properties));
    case TWSX_MEMFILE:
        return TransferBytes(file);
    default:
        refuse("Unsupported xferSetting");
    }
}

void TransferBytes::copyOut(size_t offset, Span target) const {
    if (target.empty())
        return;
    if (!m_rows) {
        std::memcpy(target.data(), &m_bytes[offset], target.size());
        return;
    }
    const size_t length = m_rows->rowLength;
    const size_t lines = m_bytes.size() / length;
    const auto convert = m_rows->swapColors ? convertBgrToRgb : copyRow;
    std::vector<uint8_t> spare; // for a row that the target holds only a part of
    for (size_t at = 0; at < target.size();) {
        const size_t index = (offset + at) / length;
        const size_t within = (offset + at) % length;
        const size_t count = std::min(length - within, target.size() - at);
        const Bytes row = m_bytes.subspan((m_rows->bottomUp ? lines - 1 - index : index) * length, length);
        if (count == length) {
            convert(target.subspan(at, length), row);
        } else {
            spare.resize(length);
            convert(spare, row);
            std::memcpy(&target[at], &spare[within], count);
        }
        at += count;
    }
}

} // namespace kestra
