// Where the pixels lie in a BMP file from the scanner.
#pragma once

#include "protocol/bytes.h"

#include <optional>

namespace kestra {

struct BmpLayout {
    uint32_t bitCount = 0;
    bool bottomUp = false;
    size_t dataOffset = 0;
    size_t lines = 0;
    size_t bytesPerLine = 0; // from one row to the next
    size_t rowSize = 0;      // of a row without its padding
};

// The bits per pixel that the file's header names, or 0 when the bytes do not begin with the headers of a BMP file.
uint32_t bmpBitCount(Bytes file);

// Checks the geometry that came with the image against the file: with a layout, every row lies inside the bytes.
// The sign of `lines` does not matter, since the file's own height tells the order of the rows.
std::optional<BmpLayout> readBmpLayout(Bytes file, int32_t pixelsPerLine, int32_t lines, int32_t bytesPerLine);

} // namespace kestra
