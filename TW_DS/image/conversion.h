#pragma once

#include "TW_DS/twain/twain.h"
#include "protocol/bytes.h"

#include <kestra/api.h>

#include <cstdint>
#include <optional>
#include <span>

namespace kestra::twain {

constexpr int32_t COLOR_BITS = 24;
constexpr int32_t GRAY_BITS = 8;
constexpr int32_t BITONAL_BITS = 1;

// Group 4, under the scanner's own number or the one that some firmware uses.
constexpr bool isGroup4(int32_t compression) {
    return compression == KES_IP_COMPRESSION_GROUP4 || compression == 2;
}

// What a transfer hands out, where it lies in the scanner's file. Rows that a memory transfer wants from the top down,
// or in RGB order, are turned on their way into the application's buffer, so that a page is read once and not converted
// in a pass of its own first.
class TransferBytes {
public:
    // Rows of `rowLength` bytes, counted from the top when `bottomUp`, with their BGR pixels turned into RGB.
    struct Rows {
        size_t rowLength = 0;
        bool bottomUp = false;
        bool swapColors = false;
    };

    TransferBytes() = default;
    explicit TransferBytes(Bytes bytes, std::optional<Rows> rows = {}) : m_bytes(bytes), m_rows(rows) {}

    size_t size() const { return m_bytes.size(); }

    // Where they lie, for the log.
    const uint8_t* data() const { return m_bytes.data(); }

    // Writes `target.size()` bytes of what is handed out from `offset` on, which lie inside size().
    void copyOut(size_t offset, std::span<uint8_t> target) const;

private:
    Bytes m_bytes;
    std::optional<Rows> m_rows;
};

// Says what a transfer hands out of a scanner's file, so that there is never a second copy of a page. A DIB is packed
// in place; rows that have to be turned are turned as they are copied out:
//
//   TWSX_NATIVE   a packed DIB
//   TWSX_MEMORY   RGB, grey or bitonal rows from the top down, a Group 4 strip, or a JPEG file
//   TWSX_MEMFILE  the file as it is
//
// Throws std::runtime_error when the file does not suit the mechanism, or does not hold what it or its properties say.
TransferBytes convertForTransfer(std::span<uint8_t> file, const ImageProperties_t& properties, TW_UINT16 mechanism);

} // namespace kestra::twain
