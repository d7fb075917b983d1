#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kestra::simulator {

struct Color {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

struct Box {
    int left;
    int top;
    int width;
    int height;
};

// Paints the part of a drawing that falls on one row of RGB pixels, so that no page need ever exist as a whole.
class RowPainter {
public:
    static constexpr int GLYPH_HEIGHT = 7;

    RowPainter(std::span<uint8_t> pixels, int y) : m_pixels(pixels), m_y(y) {}

    int y() const { return m_y; }
    bool crosses(const Box& box) const { return m_y >= box.top && m_y < box.top + box.height; }

    void fill(const Box& box, Color color);

    // Each dot of a glyph is `dot` pixels square. A character that the font lacks is a blank.
    void write(int left, int top, int dot, std::string_view text, Color color);

private:
    std::span<uint8_t> m_pixels;
    int m_y;
};

} // namespace kestra::simulator
