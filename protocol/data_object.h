// The frame around everything that crosses the USB link: a header, a payload, padding and a CRC.
#pragma once

#include "platform/shared_buffer.h"
#include "protocol/bytes.h"

#include <string_view>

namespace kestra::protocol {

constexpr uint32_t MAGIC = 0x4B657354; // "TseK"
constexpr uint16_t TYPE_IMAGE = 10;
constexpr uint16_t TYPE_TEXT = 100;

// The host sends in blocks of this size, and pads its objects to fill them.
constexpr uint32_t BLOCK_SIZE = 1024;

// Only the low half of a type word tells the kind of object.
constexpr bool hasType(uint32_t typeWord, uint16_t type) {
    return (typeWord & 0xFFFF) == type;
}

// The header with which an object begins.
struct DataObject {
    static constexpr uint32_t MIN_LENGTH = 28;
    static constexpr uint32_t MAX_LENGTH = 0x119FFFFF;

    uint32_t kesSID;
    uint32_t kesLEN;  // of the whole object
    uint32_t timeout; // milliseconds; 0 is no limit
    uint32_t type;
    uint32_t payloadLength;
    uint32_t payloadOffset;

    bool hasMagic() const { return kesSID == MAGIC; }
    bool hasValidLength() const { return kesLEN >= MIN_LENGTH && kesLEN <= MAX_LENGTH && kesLEN % 4 == 0; }
};
static_assert(sizeof(DataObject) == 24);

// The CRC over whole words. It uses Castagnoli's polynomial, but is not CRC-32C: no reflection and no inversion.
uint32_t crc(Bytes words);

// Whether a whole object ends in its CRC.
bool hasValidCrc(Bytes object);

// Writes the CRC into the last word of a whole object.
void seal(std::span<uint8_t> object);

// A text in a frame of whole blocks.
platform::SharedBuffer makeTextObject(std::string_view text);

} // namespace kestra::protocol
