/*
 * Turns padded rows, or a whole bottom-up bitmap, into tightly packed pixels. pixelsOfBitmap reads
 * the size from the header, leaves the check and the padding to pixelsOfRows, and then puts rows,
 * pixels and channels in order.
 */
#include "bench/endurance/driver.h"

#include <algorithm>
#include <stdexcept>

namespace kestra::endurance {
namespace {

constexpr size_t PIXEL_SIZE = 3;
constexpr size_t INFO_HEADER_SIZE = 40;
constexpr size_t WIDTH_OFFSET = 4;
constexpr size_t HEIGHT_OFFSET = 8;

} // namespace

Pixels pixelsOfRows(Bytes rows, size_t width, size_t height) {
    const size_t rowSize = width * PIXEL_SIZE;
    // At a width of 5, a row of 15 bytes has a stride of 16, so 2 rows must come as exactly 32
    // bytes and leave as 30.
    const size_t stride = roundUp(rowSize, sizeof(uint32_t));
    if (rows.size() != stride * height)
        throw std::runtime_error("The bytes of a page do not fit its width and height.");

    Pixels pixels(rowSize * height);
    for (size_t y = 0; y < height; ++y)
        std::ranges::copy(rows.subspan(y * stride, rowSize), &pixels[y * rowSize]);
    return pixels;
}

Pixels pixelsOfBitmap(Bytes bitmap) {
    if (bitmap.size() < INFO_HEADER_SIZE)
        throw std::runtime_error("A bitmap has no header.");
    const size_t width = load<uint32_t>(bitmap, WIDTH_OFFSET);
    Pixels pixels = pixelsOfRows(bitmap.subspan(INFO_HEADER_SIZE), width, load<uint32_t>(bitmap, HEIGHT_OFFSET));

    // Read backwards, rows and channels are in the right order and only the pixels of each row are not.
    std::ranges::reverse(pixels);
    const size_t rowSize = width * PIXEL_SIZE;
    for (uint8_t* row = pixels.data(); row != pixels.data() + pixels.size(); row += rowSize) {
        // Swaps whole pixels from both ends inwards, which keeps their channels in order. The
        // middle pixel of an odd width stays.
        for (uint8_t *left = row, *right = row + rowSize - PIXEL_SIZE; left < right;
             left += PIXEL_SIZE, right -= PIXEL_SIZE)
            std::swap_ranges(left, left + PIXEL_SIZE, right);
    }
    return pixels;
}

} // namespace kestra::endurance
