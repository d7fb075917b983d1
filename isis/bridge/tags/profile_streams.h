// The profile's streams by their stream codes.
#pragma once

#include "isis/bridge/streams.h"

namespace kestra::isis {

// Calls `visit` with the stream's record. The three kinds of record have the same names for what they share.
decltype(auto) visitStream(auto& profile, size_t stream, auto visit) {
    auto& side = profile.sides[sideOfStream(stream)];
    switch (kindOfStream(stream)) {
    case COLOR:
        return visit(side.color);
    case GRAY:
        return visit(side.gray);
    default:
        return visit(side.bitonal);
    }
}

// The switch of a ProfileSide for one kind of stream.
auto& streamSwitch(auto& side, size_t kind) {
    return kind == COLOR ? side.enabledColor : kind == GRAY ? side.enabledGray : side.enabledBitonal;
}

int32_t enabledStreamCount(const auto& side) {
    return side.enabledColor + side.enabledGray + side.enabledBitonal;
}

} // namespace kestra::isis
