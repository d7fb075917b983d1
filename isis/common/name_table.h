// Tables whose rows have a `number` and a `name`.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace kestra::isis {

struct NamedNumber {
    uint32_t number;
    const char* name;
};

// The row with that number, or null.
template <class Row, size_t Size>
const Row* rowIn(const Row (&table)[Size], uint32_t number) {
    const Row* row = std::ranges::find(table, number, &Row::number);
    return row != std::end(table) ? row : nullptr;
}

template <class Row, size_t Size>
const char* nameIn(const Row (&table)[Size], uint32_t number, const char* fallback = nullptr) {
    const Row* row = rowIn(table, number);
    return row ? row->name : fallback;
}

} // namespace kestra::isis
