#include "isis/bridge/pages/image_preparation.h"

#include "imaging/bmp_layout.h"
#include "isis/bridge/tags/tag_table.h"

#include <algorithm>
#include <map>
#include <set>

namespace kestra::isis {
namespace {

// ---- BMP ----

using Row = std::span<uint8_t>;

// Rows are worked on a word at a time. These take the bytes of a word each by itself.
using Word = uintptr_t;

constexpr Word everyByte(uint8_t byte) {
    return ~Word{0} / 0xFF * byte;
}

constexpr Word mirrorBits(Word word) {
    word = (word & everyByte(0x0F)) << 4 | (word >> 4 & everyByte(0x0F));
    word = (word & everyByte(0x33)) << 2 | (word >> 2 & everyByte(0x33));
    return (word & everyByte(0x55)) << 1 | (word >> 1 & everyByte(0x55));
}

void transformBytes(Row row, auto transform) {
    size_t at = 0;
    for (; at + sizeof(Word) <= row.size(); at += sizeof(Word))
        store(row, at, transform(load<Word>(row, at)));
    for (; at < row.size(); ++at)
        row[at] = static_cast<uint8_t>(transform(row[at]));
}

void swapRedAndBlue(Row row) {
    for (size_t at = 0; at < row.size(); at += 3)
        std::swap(row[at], row[at + 2]);
}

// In the file 0 is black, the leftmost pixel is the highest bit, and colour is blue, green, red.
void convertRow(Row row, uint32_t bitCount, const PixelFormat& format) {
    if (bitCount == 24) {
        if (format.photometric != PIXELS_BGR)
            swapRedAndBlue(row);
        return;
    }
    if (bitCount == 1 && format.fillOrder != FILL_HIGH_BIT_FIRST)
        transformBytes(row, mirrorBits);
    if (format.photometric != PIXELS_BLACK_IS_ZERO)
        transformBytes(row, [](Word word) { return ~word; });
}

// Through a buffer that stays in the cache, because memcpy is faster than any loop.
void swapRows(Row first, Row second) {
    std::array<uint8_t, 2048> spare;
    for (size_t at = 0; at < first.size(); at += spare.size()) {
        const size_t size = std::min(spare.size(), first.size() - at);
        std::memcpy(spare.data(), &first[at], size);
        std::memcpy(&first[at], &second[at], size);
        std::memcpy(&second[at], spare.data(), size);
    }
}

// ---- TIFF, whose tags have the same numbers as those of ISIS ----

constexpr size_t FIRST_IFD_AT = 4;
constexpr size_t ENTRY_SIZE = 12;
constexpr size_t ENTRY_TYPE_AT = 2;
constexpr size_t ENTRY_COUNT_AT = 4;
constexpr size_t ENTRY_VALUE_AT = 8;
constexpr uint16_t TIFF_SHORT = 3;
constexpr uint16_t TIFF_LONG = 4;

using TiffFields = std::map<Tag, uint32_t>;

// 0 unless the entry holds exactly one number.
uint32_t valueOf(Bytes entry) {
    const auto type = load<uint16_t>(entry, ENTRY_TYPE_AT);
    if (load<uint32_t>(entry, ENTRY_COUNT_AT) != 1)
        return 0;
    if (type == TIFF_SHORT)
        return load<uint16_t>(entry, ENTRY_VALUE_AT);
    return type == TIFF_LONG ? load<uint32_t>(entry, ENTRY_VALUE_AT) : 0;
}

// A later directory overrides an earlier one. Nothing when a directory reaches beyond the file.
std::optional<TiffFields> readDirectories(Bytes file) {
    TiffFields fields;
    std::set<size_t> seen;
    for (size_t link = FIRST_IFD_AT; fitsInside(link, sizeof(uint32_t), file.size());) {
        const size_t directory = load<uint32_t>(file, link);
        if (directory == 0 || directory >= file.size() || !seen.insert(directory).second)
            return fields;
        if (!fitsInside(directory, sizeof(uint16_t), file.size()))
            break;

        const size_t first = directory + sizeof(uint16_t);
        const size_t size = load<uint16_t>(file, directory) * ENTRY_SIZE;
        if (!fitsInside(first, size, file.size()))
            break;
        link = first + size;
        for (size_t entry = first; entry < link; entry += ENTRY_SIZE)
            fields[load<Tag>(file, entry)] = valueOf(file.subspan(entry, ENTRY_SIZE));
    }
    return std::nullopt;
}

} // namespace

std::optional<Bytes> prepareBmp(std::span<uint8_t> file, const BmpGeometry& geometry, const PixelFormat& format) {
    const auto layout = readBmpLayout(file, geometry.pixelsPerLine, geometry.lines, geometry.bytesPerLine);
    if (!layout || (layout->bitCount != 1 && layout->bitCount != 8 && layout->bitCount != 24))
        return std::nullopt;

    const Row pixels = file.subspan(layout->dataOffset);
    const auto stored = [&](size_t line) { return pixels.subspan(line * layout->bytesPerLine, layout->rowSize); };
    for (size_t line = 0; line < layout->lines; ++line) {
        // A packed row ends before the next stored one begins, so one pass can turn, pack and convert.
        if (const size_t opposite = layout->lines - 1 - line; layout->bottomUp && line < opposite)
            swapRows(stored(line), stored(opposite));
        const Row packed = pixels.subspan(line * layout->rowSize, layout->rowSize);
        if (packed.data() != stored(line).data())
            std::memmove(packed.data(), stored(line).data(), packed.size());
        convertRow(packed, layout->bitCount, format);
    }
    return pixels.first(layout->lines * layout->rowSize);
}

std::optional<Bytes> findG4Strip(Bytes file) {
    TiffFields fields = readDirectories(file).value_or(TiffFields());
    const uint32_t offset = fields[TAG_STRIPOFFSETS];
    const uint32_t size = fields[TAG_STRIPBYTECOUNTS];
    const bool isG4 = fields[TAG_BITSPERSAMPLE] == 1 && fields[TAG_COMPRESSION] == COMPRESSED_G4;
    const bool isOneStrip = fields[TAG_IMAGEWIDTH] > 0 && fields[TAG_IMAGELENGTH] > 0 &&
                            fields[TAG_ROWSPERSTRIP] == fields[TAG_IMAGELENGTH];
    if (!isG4 || !isOneStrip || offset == 0 || size == 0 || !fitsInside(offset, size, file.size()))
        return std::nullopt;
    return file.subspan(offset, size);
}

} // namespace kestra::isis
