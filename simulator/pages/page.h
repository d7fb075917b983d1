// What the simulated cameras see. Rendering is pure, so a test can work out by itself what an image must show.
#pragma once

#include "protocol/bytes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kestra::simulator {

struct PixelSize {
    uint32_t width = 0;
    uint32_t height = 0;

    bool operator==(const PixelSize&) const = default;
};

// One side of one sheet, as one stream sees it. Even at a few pixels, sheets, sides, rows and channels all differ.
struct Page {
    uint64_t sheet = 1; // the sequence id
    uint32_t side = 0;  // a KES_IP_SIDE_
    PixelSize size;
    uint32_t bitsPerPixel = 24; // 1, 8 or 24
    bool blank = false;

    bool operator==(const Page&) const = default;

    size_t rowSize() const { return (size_t{size.width} * bitsPerPixel + 7) / 8; }
};

// Fills the first rowSize() bytes of `row` with row `y`, counted from the top. Colour is red, green, blue. In grey and
// bitonal rows 0 is black; the leftmost pixel is the highest bit, and unused bits are 0.
void renderRow(const Page& page, uint32_t y, std::span<uint8_t> row);

// All rows from the top down, without padding.
std::vector<uint8_t> renderPage(const Page& page);

// A quick digest for comparing images that are too many or too large to keep.
uint64_t checksum(Bytes bytes);

} // namespace kestra::simulator
