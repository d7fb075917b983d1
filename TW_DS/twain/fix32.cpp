#include "TW_DS/twain/fix32.h"

#include "TW_DS/log.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace kestra::twain {
namespace {

constexpr int32_t LOWEST = std::numeric_limits<TW_INT16>::min();
constexpr int32_t HIGHEST = std::numeric_limits<TW_INT16>::max();
constexpr float TOLERANCE = 0.000001F;

template <class Number>
TW_FIX32 clamped(Number value) {
    logError("Overflow: value does not fulfill ", LOWEST, " < ", value, " < ", HIGHEST);
    return value < 0 ? TW_FIX32{LOWEST, 0} : TW_FIX32{HIGHEST, 0xFFFF};
}

bool isInt32(float value) {
    constexpr float LIMIT = 2147483648.0F;
    return value >= -LIMIT && value < LIMIT && std::fabs(std::trunc(value) - value) < TOLERANCE;
}

} // namespace

TW_FIX32 intToFix32(int32_t value) {
    if (value < LOWEST || value > HIGHEST)
        return clamped(value);
    return {static_cast<TW_INT16>(value), 0};
}

TW_FIX32 floatToFix32(float value) {
    if (isInt32(value))
        return intToFix32(static_cast<int32_t>(value));
    if (value - LOWEST > -TOLERANCE && value - HIGHEST < TOLERANCE) {
        const auto steps = static_cast<int32_t>(std::trunc(value * 65536.0 + 0.5));
        return {static_cast<TW_INT16>(steps >> 16), static_cast<TW_UINT16>(steps)};
    }
    return clamped(value);
}

} // namespace kestra::twain

std::ostream& operator<<(std::ostream& stream, TW_FIX32 value) {
    return stream << kestra::twain::fix32ToFloat(value) << " (" << value.Whole << ", " << value.Frac << ')';
}
