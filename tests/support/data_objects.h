// Data objects as a scanner would send them.
#pragma once

#include "protocol/data_object.h"

#include <algorithm>
#include <vector>

namespace kestra::test {

// Bytes in which a shift or a gap shows.
inline std::vector<uint8_t> pattern(size_t size, uint32_t seed = 1) {
    std::vector<uint8_t> bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>((seed = seed * 1664525 + 1013904223) >> 24);
    return bytes;
}

// Padded to whole words only.
inline std::vector<uint8_t> makeObject(uint32_t type, Bytes payload, uint32_t timeoutMs = 0) {
    constexpr uint32_t HEADER_SIZE = sizeof(protocol::DataObject);
    const auto payloadLength = static_cast<uint32_t>(payload.size());
    const uint32_t length = HEADER_SIZE + roundUp(payloadLength, 4) + 4;

    std::vector<uint8_t> object(length);
    store(object, 0, protocol::DataObject{protocol::MAGIC, length, timeoutMs, type, payloadLength, HEADER_SIZE});
    std::ranges::copy(payload, object.begin() + HEADER_SIZE);
    protocol::seal(object);
    return object;
}

// An information block that says only where it ends and where the image begins.
inline std::vector<uint8_t> makeBlock(uint32_t length) {
    auto block = pattern(length, 2);
    store(block, 4, length);
    store(block, 8, length);
    return block;
}

inline std::vector<uint8_t> makeImageObject(std::vector<uint8_t> block, Bytes image, uint32_t timeoutMs = 0) {
    block.insert(block.end(), image.begin(), image.end());
    return makeObject(protocol::TYPE_IMAGE, block, timeoutMs);
}

inline std::vector<uint8_t> withWord(std::vector<uint8_t> object, size_t offset, uint32_t word) {
    store(object, offset, word);
    return object;
}

} // namespace kestra::test
