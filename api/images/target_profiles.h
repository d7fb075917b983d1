#pragma once

#include "profile/enumerations.h"

#include <cstdint>
#include <vector>

namespace kestra::api {

// What a side's colour stream asks for.
struct ColorConversion {
    EnumIccTarget target;
    bool embed; // the converted file carries the target's profile
};

// The ICC profile of a target, or that of sRGB for a number that is none. Throws std::bad_alloc.
std::vector<uint8_t> targetProfile(EnumIccTarget target);

} // namespace kestra::api
