#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace kestra {

// The decimal number that a text begins with, after blanks and one sign, or else 0. It stops at the ends of int.
inline int leadingInteger(const std::string& text) {
    return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

} // namespace kestra
