#include "TW_DS/image/conversion.h"

#include "TW_DS/log.h"
#include "imaging/bmp_layout.h"
#include "imaging/memory_tiff.h"
#include "profile/assertion.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace kestra::twain {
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

// Two runs of eight pixels side by side, one in each half of a vector. A run is three words, and its colours lie in
// them as B G R B G R B G | R B G R B G R B | G R B G R B G R, lowest byte first, so that turning BGR into RGB takes a
// few shifts and masks of whole words. SSE2 has them for 64-bit halves, on both targets, and so this is more than twice
// as fast as moving the bytes one by one.
using WordPair = uint64_t __attribute__((vector_size(16)));
constexpr size_t RUN = 8 * COLOR_BYTES;

consteval uint64_t bytesAt(std::initializer_list<int> positions) {
    uint64_t mask = 0;
    for (const int position : positions)
        mask |= uint64_t{0xFF} << (8 * position);
    return mask;
}

WordPair loadPair(Bytes from, size_t at) {
    return WordPair{load<uint64_t>(from, at), load<uint64_t>(from, at + RUN)};
}

void storePair(Span to, size_t at, WordPair words) {
    store<uint64_t>(to, at, words[0]);
    store<uint64_t>(to, at + RUN, words[1]);
}

void swapTwoRuns(Span to, Bytes from) {
    const WordPair a = loadPair(from, 0);
    const WordPair b = loadPair(from, 8);
    const WordPair c = loadPair(from, 16);
    storePair(to, 0,
              (a & bytesAt({1, 4, 7})) | (a >> 16 & bytesAt({0, 3})) | (a << 16 & bytesAt({2, 5})) |
                  (b << 48 & bytesAt({6})));
    storePair(to, 8,
              (a >> 48 & bytesAt({0})) | (b >> 16 & bytesAt({1, 4})) | (b & bytesAt({2, 5})) |
                  (b << 16 & bytesAt({3, 6})) | (c << 48 & bytesAt({7})));
    storePair(to, 16,
              (b >> 48 & bytesAt({1})) | (c & bytesAt({0, 3, 6})) | (c >> 16 & bytesAt({2, 5})) |
                  (c << 16 & bytesAt({4, 7})));
}

// Three bytes of padding count as a pixel, and fewer become zero.
void convertBgrToRgb(Span target, Bytes source) {
    const size_t pixelBytes = source.size() - source.size() % COLOR_BYTES;
    size_t at = 0;
    for (; at + 2 * RUN <= pixelBytes; at += 2 * RUN)
        swapTwoRuns(target.subspan(at, 2 * RUN), source.subspan(at, 2 * RUN));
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

// The log tells of the conversion when the image arrives; the rows are turned as each transfer copies them out.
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

} // namespace kestra::twain
