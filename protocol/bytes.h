// Fields in the scanner's and the image formats' records, which are little-endian and need not be aligned.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>

namespace kestra {

static_assert(std::endian::native == std::endian::little);

using Bytes = std::span<const uint8_t>;

// Whether `size` bytes from `offset` on lie inside `total` bytes. No sum can overflow here.
constexpr bool fitsInside(uint64_t offset, uint64_t size, uint64_t total) {
    return offset <= total && size <= total - offset;
}

// The caller has checked that the field lies inside the bytes.
template <class T>
T load(Bytes bytes, size_t offset) {
    assert(fitsInside(offset, sizeof(T), bytes.size()));
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <class T>
void store(std::span<uint8_t> bytes, size_t offset, const T& value) {
    assert(fitsInside(offset, sizeof(T), bytes.size()));
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <class T>
constexpr T roundUp(T value, std::type_identity_t<T> multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace kestra
