#pragma once

#include "isis/bridge/streams.h"

#include <array>
#include <string>
#include <string_view>

namespace kestra::isis {

// The host sees the streams as windows: 1 to 3 are the front's positions 0 to 2, -1 to -3 the back's, and 0 stands for
// all. The table says which stream each position shows. A side's positions always hold its three streams.
class WindowTable {
public:
    static size_t sideOf(int32_t window) { return window < 0 ? BACK_SIDE : FRONT_SIDE; }
    static size_t positionOf(int32_t window);
    static int32_t windowAt(size_t side, size_t position);

    // COLOR, GRAY or BITONAL.
    size_t kindAt(size_t side, size_t position) const { return m_kinds[side][position]; }

    // The stream code. Window 0, and any that does not exist, counts as window 1.
    size_t StreamOfWindow(int32_t window) const;

    // The stream changes places with the one that the position holds.
    void SwapStreamIntoWindow(size_t side, size_t position, size_t kind);

    void copyFrontToBack() { m_kinds[BACK_SIDE] = m_kinds[FRONT_SIDE]; }

    // The profile's image order: "C", "G" and "B" for the front's streams, "c", "g" and "b" for the back's.
    std::string WindowTableToOrder() const;

    // Takes each side's letters in their order, however the sides are mixed. A side stays as it is unless the text has
    // six letters, and each of the side's once.
    void OrderToWindowTable(std::string_view order);

    bool operator==(const WindowTable&) const = default;

private:
    using Side = std::array<size_t, STREAMS_PER_SIDE>;
    static constexpr Side FIRST_ORDER = {BITONAL, GRAY, COLOR};

    std::array<Side, SIDE_COUNT> m_kinds = {FIRST_ORDER, FIRST_ORDER};
};

} // namespace kestra::isis
