// TWAIN's fixed-point numbers. A value that does not fit is clamped, and an error logged.
#pragma once

#include "TW_DS/twain/twain.h"

#include <cstdint>
#include <iosfwd>

namespace kestra::twain {

TW_FIX32 intToFix32(int32_t value);

// Rounds to a 65536th. A negative fraction comes out up to one such step too high: -1.5 is (-2, 32769).
TW_FIX32 floatToFix32(float value);

constexpr float fix32ToFloat(TW_FIX32 value) {
    return static_cast<float>(value.Whole + value.Frac / 65536.0);
}

} // namespace kestra::twain

// As in "1.5 (1, 32768)".
std::ostream& operator<<(std::ostream& stream, TW_FIX32 value);
