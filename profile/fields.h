// A record is a plain struct with one list of its fields, in the order of the text. Reading, writing, range checks
// and conversion all follow from that list:
//
//     static void fields(auto& self, auto&& visit) {
//         KESTRA_FIELD(height, Range{-50, 50});
//         KESTRA_FIELD(automatic);
//     }
//
// A field is a bool, an int, an enumeration, a std::string, another record, or a std::array of records.
#pragma once

#include <concepts>
#include <limits>
#include <string>
#include <type_traits>

// Calls visit(name, field, range).
#define KESTRA_FIELD(member, ...) visit(#member, self.member, ::kestra::Range{__VA_ARGS__})

namespace kestra {

// The valid values of an int field, both ends included. An enumeration needs none: it runs from 0 to its LAST.
struct Range {
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();

    constexpr bool contains(int value) const { return min <= value && value <= max; }
    constexpr int clamp(int value) const { return value < min ? min : value > max ? max : value; }
};

template <class T>
concept Enumeration = std::is_enum_v<T>;

template <class T>
concept Record = requires(T& record, void (*visit)(...)) { T::fields(record, visit); };

// A field that holds one value, not a group.
template <class T>
concept Leaf = std::integral<T> || Enumeration<T> || std::same_as<std::remove_const_t<T>, std::string>;

// Whether every number and enumeration in a record lies in its range. Flags and texts are always valid.
template <class T>
bool isValid(const T& value, Range range = {}) {
    bool valid = true;
    if constexpr (std::same_as<T, int>) {
        valid = range.contains(value);
    } else if constexpr (Enumeration<T>) {
        valid = T{0} <= value && value <= T::LAST;
    } else if constexpr (Record<T>) {
        T::fields(value, [&](const char*, const auto& field, Range limits) { valid &= isValid(field, limits); });
    } else if constexpr (!Leaf<T>) {
        for (const auto& element : value)
            valid &= isValid(element);
    }
    return valid;
}

} // namespace kestra
