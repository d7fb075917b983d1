// What the layouts of older schemas are made of.
//
// A layout consists of the items in its field list and of nothing else, even where it borrows its members from a
// current record. Such a layout stands in the list of borrowers in tests/profile/field_list_test.cpp; every other one
// names all its members. An item bears the name of the current field that it becomes, for conversion carries items by
// name.
// Before it is read, an item is NOT_SET, false or "undefined", unless its layout says otherwise.
#pragma once

#include "profile/text_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace kestra {

// An enumeration that no current field has.
enum class RetiredEnum : int32_t {};

// A current record as it was when it had only its first N fields.
template <Record T, size_t N>
struct FirstFields : T {
    static void fields(auto& self, auto&& visit) {
        size_t position = 0;
        T::fields(self, [&](const char* name, auto& field, Range range) {
            if (position++ < N)
                visit(name, field, range);
        });
    }
};

// A list of any length in the text, of which N elements count. Those that the text lacks stay unset, so that the
// profile is refused as inconsistent and no setting is invented.
template <class T, size_t N>
struct StoredList : std::array<T, N> {};

template <class T, size_t N>
TextReader& operator>>(TextReader& reader, StoredList<T, N>& list) {
    std::vector<T> stored;
    reader >> stored;
    std::copy_n(stored.begin(), std::min(stored.size(), N), list.begin());
    return reader;
}

} // namespace kestra
