/*
 * Converts between the raw bytes of a TWAIN item and a C++ value, and formats values for the log.
 * Each conversion picks its path by T at compile time and, for numbers, by twty at run time.
 * Incoming integers are read as unsigned bits and get their sign and range from narrow afterwards.
 * The member definitions are visible only here, so a further value type needs its own
 * instantiation at the end.
 */
#include "TW_DS/CapabilityDef/item_type.h"

#include "TW_DS/twain/fix32.h"
#include "platform/text.h"

#include <algorithm>
#include <sstream>
#include <type_traits>

namespace kestra::twain {

namespace {

template <class T>
constexpr bool IS_NUMBER = std::is_same_v<T, Number>;

// The casts wrap around and do not clamp: 65535 becomes -1 as Int16, and -1 becomes 255 as Uint8.
Number cutTo(Width width, Number value) {
    switch (width) {
    case Width::Boolean:
        return value != 0;
    case Width::Int8:
        return static_cast<int8_t>(value);
    case Width::Uint8:
        return static_cast<uint8_t>(value);
    case Width::Int16:
        return static_cast<int16_t>(value);
    case Width::Uint16:
        return static_cast<uint16_t>(value);
    case Width::Int32:
        return static_cast<int32_t>(value);
    case Width::Uint32:
        return static_cast<uint32_t>(value);
    }
    return value;
}

Number readInteger(Bytes item, uint32_t size) {
    // Starts at zero because a shorter item fills only the first bytes. This relies on
    // little-endian order, and size must not exceed 4.
    uint32_t bits = 0;
    std::memcpy(&bits, item.data(), size);
    return bits;
}

// Only the item's own bytes: a negative 8- or 16-bit number is not sign-extended into a wider field.
void writeInteger(std::span<uint8_t> item, uint32_t size, Number value) {
    const auto bits = static_cast<uint32_t>(value);
    std::memcpy(item.data(), &bits, size);
}

TW_FIX32 toFix32(Number value) {
    return intToFix32(static_cast<int32_t>(value));
}

TW_FIX32 toFix32(float value) {
    return floatToFix32(value);
}

template <class T>
std::string streamed(const T& value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

} // namespace

template <class T>
T ItemType<T>::read(Bytes item) const {
    if constexpr (std::is_same_v<T, std::string>) {
        return T(platform::boundedText({reinterpret_cast<const char*>(item.data()), size}));
    } else if constexpr (std::is_same_v<T, TW_HANDLE>) {
        return load<TW_HANDLE>(item, 0);
    } else if (twty != TWTY_FIX32) {
        // The bytes FF FF are read as 65535, which narrow turns into -1 for INT16 and leaves alone
        // for UINT16. A float passes through narrow unchanged.
        return narrow(static_cast<T>(readInteger(item, size)));
    } else if constexpr (IS_NUMBER<T>) {
        // Whole is rounded down, so a negative number with a fraction lies one step further from zero.
        const auto fix = load<TW_FIX32>(item, 0);
        // For example, -1.5 has Whole -2 and a Frac of one half, which gives -2 + 1 = -1, while
        // 1.5 has Whole 1 and gives 1.
        return fix.Whole + (fix.Whole < 0 && fix.Frac != 0 ? 1 : 0);
    } else {
        return fix32ToFloat(load<TW_FIX32>(item, 0));
    }
}

template <class T>
void ItemType<T>::write(std::span<uint8_t> item, const T& value) const {
    // The text ends at its first null. Without one, find returns npos and substr keeps the whole
    // string.
    if constexpr (std::is_same_v<T, std::string>)
        platform::copyText({reinterpret_cast<char*>(item.data()), size}, value.substr(0, value.find('\0')));
    else if constexpr (std::is_same_v<T, TW_HANDLE>)
        store(item, 0, value);
    else if (twty == TWTY_FIX32)
        store(item, 0, toFix32(value));
    else
        writeInteger(item, size, static_cast<Number>(value));
}

template <class T>
T ItemType<T>::narrow(T value) const {
    if constexpr (IS_NUMBER<T>)
        return cutTo(width, value);
    else
        return value;
}

template <class T>
std::string ItemType<T>::valueToString(const T& value) const {
    if constexpr (IS_NUMBER<T>) {
        // Decided by the width, not by twty, so a STRICT_BOOL value, whose width is Uint16, is
        // logged as a plain number.
        if (width == Width::Boolean)
            return value != 0 ? "1 (true)" : "0 (false)";
    }
    return entryToString(value);
}

template <class T>
std::string ItemType<T>::entryToString(const T& value) const {
    if constexpr (IS_NUMBER<T>)
        return std::to_string(value);
    else
        return streamed(value);
}

template <class T>
std::string ItemType<T>::itemToString(const T& value) const {
    // The test must be made at compile time, since toFix32 has no overload for text or handles.
    if constexpr (std::is_arithmetic_v<T>) {
        if (twty == TWTY_FIX32)
            return streamed(toFix32(value));
    }
    return entryToString(value);
}

template struct ItemType<Number>;
template struct ItemType<float>;
template struct ItemType<std::string>;
template struct ItemType<TW_HANDLE>;

} // namespace kestra::twain
