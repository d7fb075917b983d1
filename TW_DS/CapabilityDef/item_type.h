// How a capability's values travel in TWAIN containers and how they appear in the log.
#pragma once

#include "TW_DS/twain/twain.h"
#include "protocol/bytes.h"

#include <cstdint>
#include <span>
#include <string>

namespace kestra::twain {

// Every whole number and every switch. It holds each of TWAIN's integer types, so no sum or comparison wraps around.
using Number = int64_t;

// The values that a Number capability can hold.
enum class Width { Boolean, Int8, Uint8, Int16, Uint16, Int32, Uint32 };

// The codec between TWAIN items of one type and values of type T: Number, float, std::string or TW_HANDLE.
template <class T>
struct ItemType {
    TW_UINT16 twty;
    uint32_t size;
    Width width = Width::Int32; // of a Number

    // `item` begins with the item and is at least `size` bytes long.
    T read(Bytes item) const;
    void write(std::span<uint8_t> item, const T& value) const;

    // What is left of a live value in this type: a profile's 300 is 44 as an 8-bit number.
    T narrow(T value) const;

    // The value's forms in the log: on its own, as an entry of a list, and as a TWAIN item.
    std::string valueToString(const T& value) const;
    std::string entryToString(const T& value) const;
    std::string itemToString(const T& value) const;
};

namespace item {

constexpr ItemType<Number> INT8{TWTY_INT8, 1, Width::Int8};
constexpr ItemType<Number> INT16{TWTY_INT16, 2, Width::Int16};
constexpr ItemType<Number> INT32{TWTY_INT32, 4, Width::Int32};
constexpr ItemType<Number> UINT8{TWTY_UINT8, 1, Width::Uint8};
constexpr ItemType<Number> UINT16{TWTY_UINT16, 2, Width::Uint16};
constexpr ItemType<Number> UINT32{TWTY_UINT32, 4, Width::Uint32};

// Any item but 0 is TRUE.
constexpr ItemType<Number> BOOL{TWTY_BOOL, 2, Width::Boolean};
// The item is taken as it comes, so that a list of 0 and 1 refuses 2.
constexpr ItemType<Number> STRICT_BOOL{TWTY_BOOL, 2, Width::Uint16};

constexpr ItemType<float> FIX32{TWTY_FIX32, 4};
// Whole numbers in FIX32 items. An incoming fraction is cut off towards zero.
constexpr ItemType<Number> FIX32_AS_INT16{TWTY_FIX32, 4, Width::Int16};
constexpr ItemType<Number> FIX32_AS_INT32{TWTY_FIX32, 4, Width::Int32};
constexpr ItemType<float> UINT16_AS_FLOAT{TWTY_UINT16, 2};

constexpr ItemType<std::string> STR32{TWTY_STR32, sizeof(TW_STR32)};
constexpr ItemType<std::string> STR64{TWTY_STR64, sizeof(TW_STR64)};
constexpr ItemType<std::string> STR128{TWTY_STR128, sizeof(TW_STR128)};
constexpr ItemType<std::string> STR255{TWTY_STR255, sizeof(TW_STR255)};

constexpr ItemType<TW_HANDLE> HANDLE{TWTY_HANDLE, sizeof(TW_HANDLE)};

} // namespace item

} // namespace kestra::twain
