/*
 * Writes a page's sheet and side into its last eight pixels and checks them on arrival. markBitmap
 * works on the file that the scanner sends, and MarkedPages::check on the pixels that the
 * application received; both take the mark from markOf, so they cannot disagree about it.
 */
#include "bench/endurance/page_mark.h"

#include "platform/text.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kestra::endurance {
namespace {

using platform::formatText;

constexpr size_t PIXEL_SIZE = 3;
constexpr size_t MARK_PIXELS = sizeof(uint64_t);
constexpr size_t MARK_SIZE = MARK_PIXELS * PIXEL_SIZE;
constexpr size_t BMP_PIXELS_OFFSET = 10;

// Grey, so that it reads the same in red, green, blue order as in a bitmap's blue, green, red.
Pixels markOf(const simulator::Page& page) {
    // Unique while the side is 0 or 1. Sheet 300, side 1 gives 601, or 0x259: the first pixel is
    // 0x59, the second 0x02, the rest 0.
    const uint64_t number = page.sheet * 2 + page.side;
    Pixels mark(MARK_SIZE);
    for (size_t pixel = 0; pixel < MARK_PIXELS; ++pixel)
        std::fill_n(&mark[pixel * PIXEL_SIZE], PIXEL_SIZE, static_cast<uint8_t>(number >> 8 * pixel));
    return mark;
}

} // namespace

void markBitmap(const ImageInfo_t& info, std::vector<uint8_t>& file) {
    const ImageProperties_t& image = info.imageproperties;
    const Pixels mark = markOf({image.seqId, image.side});
    const size_t rowSize = static_cast<size_t>(image.pixelsPerLine) * PIXEL_SIZE;
    // The first row in the file is the bottom one, and its padding is left out of rowSize: with
    // 333 pixels a row and pixel data at byte 54, the mark starts at 54 + 999 - 24 = 1029.
    const size_t offset = load<uint32_t>(file, BMP_PIXELS_OFFSET) + rowSize - MARK_SIZE;
    if (image.bitsPerPixel != 8 * PIXEL_SIZE || rowSize < MARK_SIZE || offset + MARK_SIZE > file.size())
        throw std::logic_error("Only a colour bitmap can be marked.");
    std::ranges::copy(mark, &file[offset]);
}

void MarkedPages::check(const Pixels& page, const simulator::Page& expected, size_t number) {
    const size_t size = expected.rowSize() * expected.size.height;
    // Comes first because the slices below need at least MARK_SIZE bytes. The mark is compared
    // before the body, so that a misplaced page is not reported as damaged.
    if (page.size() != size || size < MARK_SIZE)
        throw std::runtime_error(formatText("Page %zu has %zu bytes instead of %zu.", number, page.size(), size));
    if (!std::ranges::equal(Bytes(page).last(MARK_SIZE), markOf(expected))) {
        throw std::runtime_error(formatText("Page %zu is not side %u of sheet %s.", number, expected.side,
                                            std::to_string(expected.sheet).c_str()));
    }
    if (simulator::checksum(Bytes(page).first(size - MARK_SIZE)) != bodyChecksum(expected))
        throw std::runtime_error(
            formatText("Page %zu is side %u of the right sheet, but damaged.", number, expected.side));
}

// The scanner renders a side anew only when its image would look otherwise than by the sheet's drawing.
uint64_t MarkedPages::bodyChecksum(const simulator::Page& expected) {
    std::optional<Rendered>& side = m_sides[std::min<size_t>(expected.side, KES_IP_SIDE_BACK)];
    simulator::Page look = expected;
    // Takes the sheet out of the comparison, so that only another difference, such as a new size,
    // costs a rendering.
    if (side)
        look.sheet = side->page.sheet;
    if (!side || side->page != look) {
        const Pixels pixels = simulator::renderPage(expected);
        side = Rendered{expected, simulator::checksum(Bytes(pixels).first(pixels.size() - MARK_SIZE))};
    }
    return side->bodyChecksum;
}

} // namespace kestra::endurance
