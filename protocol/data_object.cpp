/*
 * Frames texts for the link, and computes the CRC that ends each object. makeTextObject() fills in
 * header and text and calls seal() last, since the CRC covers everything in front of its own word
 * and a later change would invalidate it. hasValidCrc() repeats the same sum over a finished
 * object and compares.
 */
#include "protocol/data_object.h"

#include <kestra/api.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace kestra::protocol {
namespace {

// Pins the binary layout of the API structures, so that a change of packing or of a member's type
// stops the build.
static_assert(sizeof(ImageInfo_t) == 30916 && sizeof(ScannerControl_t) == 16392);
static_assert(sizeof(ApiConfig_t) == (sizeof(void*) == 4 ? 16 : 24));
static_assert(offsetof(ImageInfo_t, imageproperties.resolution) == 4187);
static_assert(offsetof(ImageInfo_t, imageproperties.autoRotation) == 8319);
static_assert(offsetof(ImageInfo_t, imageproperties.barcode2DText) == 8392);
static_assert(offsetof(ImageInfo_t, imageproperties.imprinter) == 12472);
static_assert(offsetof(ImageInfo_t, imageproperties.fixedText) == 24772);

constexpr uint32_t POLYNOMIAL = 0x1EDC6F41;
constexpr uint32_t CRC_SIZE = 4;
constexpr uint32_t TEXT_TIMEOUT_MS = 1000;

// CRC_TABLES[n][b] is the CRC of the word whose byte n is b, so four look-ups take in a whole word.
constexpr auto CRC_TABLES = [] {
    std::array<std::array<uint32_t, 256>, 4> tables{};
    for (uint32_t place = 0; place < 4; ++place) {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            uint32_t value = byte << (8 * place);
            // Shifts the whole word out at the top, one bit at a time. Each 1 that leaves brings
            // the polynomial in.
            for (int bit = 0; bit < 32; ++bit)
                value = (value << 1) ^ (value >> 31 ? POLYNOMIAL : 0);
            tables[place][byte] = value;
        }
    }
    return tables;
}();

} // namespace

uint32_t crc(Bytes words) {
    uint32_t value = 0;
    for (size_t offset = 0; offset + 4 <= words.size(); offset += 4) {
        // A CRC is linear under XOR, so the contributions of the four bytes can be looked up
        // separately and combined. Bytes at the end that do not fill a word are not counted.
        value ^= load<uint32_t>(words, offset);
        value = CRC_TABLES[0][value & 0xFF] ^ CRC_TABLES[1][value >> 8 & 0xFF] ^ CRC_TABLES[2][value >> 16 & 0xFF] ^
                CRC_TABLES[3][value >> 24];
    }
    return value;
}

bool hasValidCrc(Bytes object) {
    // The object must hold at least CRC_SIZE bytes, or this subtraction wraps around.
    const size_t end = object.size() - CRC_SIZE;
    return load<uint32_t>(object, end) == crc(object.first(end));
}

void seal(std::span<uint8_t> object) {
    const size_t end = object.size() - CRC_SIZE;
    store(object, end, crc(object.first(end)));
}

platform::SharedBuffer makeTextObject(std::string_view text) {
    constexpr uint32_t HEADER_SIZE = sizeof(DataObject);
    const auto payloadLength = static_cast<uint32_t>(text.size() + 1);
    // The payload length is one more than the text. With 995 characters, 24 + 996 + 4 is exactly
    // 1024, one block; with 996 it is 1025, which takes 2048.
    const uint32_t length = roundUp(HEADER_SIZE + payloadLength + CRC_SIZE, BLOCK_SIZE);

    platform::SharedBuffer object(length);
    store(object.bytes(), 0, DataObject{MAGIC, length, TEXT_TIMEOUT_MS, TYPE_TEXT, payloadLength, HEADER_SIZE});
    std::ranges::copy(text, object.data() + HEADER_SIZE);
    seal(object.bytes());
    return object;
}

} // namespace kestra::protocol
