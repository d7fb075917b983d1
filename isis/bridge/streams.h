// The scanner makes up to three images of each side. A stream code names one of the six: the front's colour, grey and
// bitonal stream are 0 to 2, and the back's 3 to 5.
#pragma once

#include "profile/records/common.h"

#include <kestra/api.h>

namespace kestra::isis {

constexpr size_t COLOR = KES_IP_STREAM_COLOR;
constexpr size_t GRAY = KES_IP_STREAM_GRAY;
constexpr size_t BITONAL = KES_IP_STREAM_BITONAL;

constexpr size_t STREAMS_PER_SIDE = 3;
constexpr size_t STREAM_COUNT = SIDE_COUNT * STREAMS_PER_SIDE;
constexpr size_t SIDES[] = {FRONT_SIDE, BACK_SIDE};

constexpr size_t streamCode(size_t side, size_t kind) {
    return side * STREAMS_PER_SIDE + kind;
}

constexpr size_t sideOfStream(size_t stream) {
    return stream / STREAMS_PER_SIDE;
}

// COLOR, GRAY or BITONAL.
constexpr size_t kindOfStream(size_t stream) {
    return stream % STREAMS_PER_SIDE;
}

} // namespace kestra::isis
