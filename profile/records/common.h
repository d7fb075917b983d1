// What the records of a profile share.
#pragma once

#include "profile/enumerations.h"
#include "profile/fields.h"
#include "profile/schema.h"

#include <string>

namespace kestra {

// What NOT_SET is to a number.
constexpr const char* UNDEFINED_TEXT = "undefined";

// Every array of two holds the front and then the back.
constexpr size_t FRONT_SIDE = 0;
constexpr size_t BACK_SIDE = 1;
constexpr size_t SIDE_COUNT = 2;

// The extent of the paper path, in tenths of a millimetre.
constexpr int MAX_WIDTH = 3175;
constexpr int MAX_LENGTH = 99999;

struct MyColor {
    int r = NOT_SET;
    int g = NOT_SET;
    int b = NOT_SET;

    bool operator==(const MyColor&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(r, Range{0, 255});
        KESTRA_FIELD(g, Range{0, 255});
        KESTRA_FIELD(b, Range{0, 255});
    }
};

} // namespace kestra
