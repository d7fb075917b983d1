/*
 * Finds the rows of a BMP file by combining its header with the geometry delivered beside it. The
 * bit count doubles as the signature check, and a layout results only if all rows fit.
 */
#include "imaging/bmp_layout.h"

#include <cstdlib>

namespace kestra {
namespace {

constexpr size_t DATA_OFFSET_AT = 10;
constexpr size_t HEIGHT_AT = 22;
constexpr size_t BIT_COUNT_AT = 28;
constexpr size_t HEADERS_SIZE = 54;

} // namespace

uint32_t bmpBitCount(Bytes file) {
    const bool isBmp = file.size() >= HEADERS_SIZE && file[0] == 'B' && file[1] == 'M';
    return isBmp ? load<uint16_t>(file, BIT_COUNT_AT) : 0;
}

std::optional<BmpLayout> readBmpLayout(Bytes file, int32_t pixelsPerLine, int32_t lines, int32_t bytesPerLine) {
    const uint32_t bitCount = bmpBitCount(file);
    if (bitCount == 0 || pixelsPerLine <= 0 || lines == 0 || bytesPerLine <= 0)
        return std::nullopt;

    const uint32_t dataOffset = load<uint32_t>(file, DATA_OFFSET_AT);
    // Widened first, because the lowest 32-bit value has no positive counterpart.
    const auto rows = static_cast<uint64_t>(std::abs(int64_t{lines}));
    const auto stride = static_cast<uint64_t>(bytesPerLine);
    // Rounds up to whole bytes: 1001 pixels of 1 bit need (1001 + 7) / 8 = 126.
    const uint64_t rowSize = (static_cast<uint64_t>(pixelsPerLine) * bitCount + 7) / 8;
    // The last row, too, must have its full stride inside the file.
    if (dataOffset < HEADERS_SIZE || rowSize > stride || !fitsInside(dataOffset, rows * stride, file.size()))
        return std::nullopt;

    return BmpLayout{.bitCount = bitCount,
                     .bottomUp = load<int32_t>(file, HEIGHT_AT) > 0,
                     .dataOffset = dataOffset,
                     .lines = static_cast<size_t>(rows),
                     .bytesPerLine = static_cast<size_t>(stride),
                     .rowSize = static_cast<size_t>(rowSize)};
}

} // namespace kestra
