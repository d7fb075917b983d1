#include "isis/bridge/tags/window_table.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kestra::isis {
namespace {

constexpr std::string_view LETTERS[SIDE_COUNT] = {"CGB", "cgb"};
constexpr int32_t LAST_WINDOW = STREAMS_PER_SIDE;

bool exists(int32_t window) {
    return window != 0 && window >= -LAST_WINDOW && window <= LAST_WINDOW;
}

} // namespace

size_t WindowTable::positionOf(int32_t window) {
    return exists(window) ? static_cast<size_t>(std::abs(window) - 1) : 0;
}

int32_t WindowTable::windowAt(size_t side, size_t position) {
    const auto number = static_cast<int32_t>(position + 1);
    return side == FRONT_SIDE ? number : -number;
}

size_t WindowTable::StreamOfWindow(int32_t window) const {
    const size_t side = exists(window) ? sideOf(window) : FRONT_SIDE;
    return streamCode(side, kindAt(side, positionOf(window)));
}

void WindowTable::SwapStreamIntoWindow(size_t side, size_t position, size_t kind) {
    std::swap(m_kinds[side][position], *std::ranges::find(m_kinds[side], kind));
}

std::string WindowTable::WindowTableToOrder() const {
    std::string order;
    for (const size_t side : SIDES) {
        for (const size_t kind : m_kinds[side])
            order += LETTERS[side][kind];
    }
    return order;
}

void WindowTable::OrderToWindowTable(std::string_view order) {
    if (order.size() != STREAM_COUNT)
        return;

    for (const size_t side : SIDES) {
        std::vector<size_t> kinds;
        for (const char letter : order) {
            if (const size_t kind = LETTERS[side].find(letter); kind != std::string_view::npos)
                kinds.push_back(kind);
        }
        if (std::ranges::is_permutation(kinds, FIRST_ORDER))
            std::ranges::copy(kinds, m_kinds[side].begin());
    }
}

} // namespace kestra::isis
