// Two-way tables between a capability's values and a profile field's codes.
#pragma once

#include "TW_DS/CapabilityDef/base_adaptor.h"

#include <optional>

namespace kestra::twain {

template <class Code>
struct Coded {
    Number value;
    Code code;
};

// In both directions the first match counts.

template <class Code, size_t SIZE>
constexpr std::optional<Number> valueOf(const Coded<Code> (&table)[SIZE], Code code) {
    for (const Coded<Code>& row : table) {
        if (row.code == code)
            return row.value;
    }
    return std::nullopt;
}

template <class Code, size_t SIZE>
constexpr std::optional<Code> codeOf(const Coded<Code> (&table)[SIZE], Number value) {
    for (const Coded<Code>& row : table) {
        if (row.value == value)
            return row.code;
    }
    return std::nullopt;
}

// Stores what a table gave, or answers `otherwise` and leaves the target alone.
template <class Target, class Found>
TwainResult assign(Target& target, const std::optional<Found>& found, TwainResult otherwise) {
    if (!found)
        return otherwise;
    target = static_cast<Target>(*found);
    return success();
}

} // namespace kestra::twain
