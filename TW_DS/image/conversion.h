#pragma once

#include "TW_DS/twain/twain.h"

#include <kestra/api.h>

#include <cstdint>
#include <span>

namespace kestra {

constexpr int32_t COLOR_BITS = 24;
constexpr int32_t GRAY_BITS = 8;
constexpr int32_t BITONAL_BITS = 1;

// Group 4, under the scanner's own number or the one that some firmware uses.
constexpr bool isGroup4(int32_t compression) {
    return compression == KES_IP_COMPRESSION_GROUP4 || compression == 2;
}

// Turns a scanner's file into what a transfer hands out, and returns where that lies in `file`. It works in place, so
// that there is never a second copy of a page.
//
//   TWSX_NATIVE   a packed DIB
//   TWSX_MEMORY   RGB, grey or bitonal rows from the top down, a Group 4 strip, or a JPEG file
//   TWSX_MEMFILE  the file as it is
//
// Throws std::runtime_error when the file does not suit the mechanism, or does not hold what it or its properties say.
std::span<uint8_t> convertForTransfer(std::span<uint8_t> file, const ImageProperties_t& properties,
                                      TW_UINT16 mechanism);

} // namespace kestra
