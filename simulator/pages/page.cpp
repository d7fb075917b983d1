/*
 * Draws a synthetic page one row at a time, so any row can be produced without the others.
 * renderRow sets up a Drawing for that row, and its paint goes through the elements from back to
 * front while the painter keeps what falls on the row. Grey and bitonal rows are first drawn in
 * colour and then converted. Variation comes from hashing the sheet and side, never from stored
 * state, so equal pages give equal pixels.
 */
#include "simulator/pages/page.h"

#include "simulator/pages/row_painter.h"

#include <kestra/api.h>

#include <algorithm>
#include <string>

namespace kestra::simulator {
namespace {

constexpr Color WHITE{255, 255, 255};
constexpr Color PAPER{253, 251, 246};
constexpr Color INK{28, 34, 48};
constexpr Color PENCIL{128, 134, 146};
constexpr Color ACCENTS[] = {{22, 92, 170}, {190, 62, 48}, {18, 128, 104}, {118, 68, 164}, {204, 112, 16}};

// Lies between the paper, with a luminance of 251, and the brightest accent at 128. Pencil, at
// 133, therefore turns black as well.
constexpr int BITONAL_THRESHOLD = 176;

// Mixes the bits so that neighbouring inputs give unrelated results. The multiplications wrap
// around by design, and zero stays zero.
constexpr uint64_t scramble(uint64_t value) {
    value = (value ^ value >> 31) * 0x9E3779B97F4A7C15;
    value = (value ^ value >> 29) * 0xBF58476D1CE4E5B9;
    return value ^ value >> 32;
}

// A report with a banner, a title, a few paragraphs, a chart and a colour wedge. Positions are thousandths of the page.
class Drawing {
public:
    Drawing(const Page& page, RowPainter painter) : m_page(page), m_painter(painter) {}

    void paint() {
        m_painter.fill(box(0, 0, 1000, 1000), m_page.blank ? WHITE : PAPER);
        // A blank page carries no marks at all, so blank pages of one size look the same for all
        // sheets and sides.
        if (m_page.blank)
            return;
        paintTitle();
        paintParagraphs();
        paintChart();
        paintWedge();
        paintEdges();
        paintFingerprint();
    }

private:
    static constexpr int MARGIN = 80;
    static constexpr int TEXT_WIDTH = 1000 - 2 * MARGIN;

    // The product is taken in 64 bits and the division rounds down: 80 thousandths of 1700 pixels
    // are 136.
    int across(int thousandths) const { return static_cast<int>(int64_t{m_page.size.width} * thousandths / 1000); }
    int down(int thousandths) const { return static_cast<int>(int64_t{m_page.size.height} * thousandths / 1000); }

    // A length that fits both ways, for things that must stay square.
    int square(int thousandths) const { return std::max(1, std::min(across(thousandths), down(thousandths * 3 / 4))); }

    // Takes the size as the difference of two rounded edges, so that adjoining boxes meet without
    // a gap. On 150 pixels, boxes 18 wide at 80 and 98 cover 12 to 14 and 14 to 17.
    Box box(int left, int top, int width, int height) const {
        return {across(left), down(top), across(left + width) - across(left), down(top + height) - down(top)};
    }

    // A number below `limit` that depends on the sheet, the side and the two arguments alone.
    int pick(int first, int second, int limit) const {
        // Hashing in stages makes the order of the arguments count. Negative arguments wrap to
        // large values, and callers use them to keep their picks apart: the chart and the edges
        // pass a negative first argument, the fingerprint a negative second.
        return static_cast<int>(scramble(scramble(scramble(m_page.sheet * 2 + m_page.side) + first) + second) % limit);
    }

    // Sheets count from 1, and the colours repeat after five: sheets 1 and 6 share one.
    Color accent(uint64_t shift = 0) const { return ACCENTS[(m_page.sheet - 1 + shift) % std::size(ACCENTS)]; }

    void paintTitle() {
        const bool front = m_page.side == KES_IP_SIDE_FRONT;
        m_painter.fill(box(0, 0, 1000, 90), front ? accent() : INK);
        m_painter.write(across(MARGIN), down(34), square(5), "KESTRA TRAVON", WHITE);

        const int dot = square(10);
        // Seven dots of glyph and four of spacing: with dots of 10 pixels the second line starts
        // 110 below the first.
        const int sideTop = down(140) + (RowPainter::GLYPH_HEIGHT + 4) * dot;
        m_painter.write(across(MARGIN), down(140), dot, "SHEET " + std::to_string(m_page.sheet), INK);
        m_painter.write(across(MARGIN), sideTop, dot, front ? "FRONT" : "BACK", accent());
    }

    void paintParagraphs() {
        constexpr int LINES = 14, LINES_PER_PARAGRAPH = 5, TOP = 330, PITCH = 21, GAP = 12;
        for (int line = 0; line < LINES; ++line) {
            const int place = line % LINES_PER_PARAGRAPH;
            const int top = TOP + line * PITCH;
            // Every fifth line stays empty to part the paragraphs. The box has no width because
            // crosses looks at rows only.
            if (place == LINES_PER_PARAGRAPH - 1 || !m_painter.crosses(box(0, top, 0, PITCH)))
                continue;
            // The last line of a paragraph is 200 to 599 shorter than the others, so it ends
            // between 321 and 720 instead of at 920.
            const int end = MARGIN + TEXT_WIDTH - (place == LINES_PER_PARAGRAPH - 2 ? 200 + pick(line, 0, 400) : 0);
            for (int left = MARGIN, width = 0; left < end; left += width + GAP) {
                // Words are 25 to 109 wide, and the last is cut at the line's end.
                width = std::min(25 + pick(line, left, 85), end - left);
                m_painter.fill(box(left, top, width, 7), PENCIL);
            }
        }
    }

    void paintChart() {
        constexpr int BARS = 12, PITCH = TEXT_WIDTH / BARS, BASE = 860, HEIGHT = 200;
        // The 2 extra cover the base line under the bars.
        if (!m_painter.crosses(box(0, BASE - HEIGHT, 0, HEIGHT + 2)))
            return;
        for (int bar = 0; bar < BARS; ++bar) {
            // Bars are 41 to 200 high. Three neighbours share a colour, beginning with the sheet's
            // own accent.
            const int height = HEIGHT - pick(-1, bar, HEIGHT * 4 / 5);
            m_painter.fill(box(MARGIN + bar * PITCH + 10, BASE - height, PITCH - 20, height), accent(bar / 3));
        }
        m_painter.fill(box(MARGIN, BASE, TEXT_WIDTH, 2), INK);
    }

    // Runs through all hues, for whoever wants to see what a colour conversion does.
    void paintWedge() {
        constexpr int STEPS = 42, PITCH = TEXT_WIDTH / STEPS, TOP = 900, HEIGHT = 30;
        if (!m_painter.crosses(box(0, TOP, 0, HEIGHT)))
            return;
        // Falls from 240 at step 0 to 30 at the middle and rises again. The channels run a third
        // of the cycle apart, so step 0 is red, step 14 green and step 28 blue.
        const auto level = [](int step) {
            const int distance = std::abs(step % STEPS - STEPS / 2);
            return static_cast<uint8_t>(std::clamp((distance - STEPS / 6) * 30, 0, 210) + 30);
        };
        for (int step = 0; step < STEPS; ++step) {
            const Color hue{level(step), level(step + 2 * STEPS / 3), level(step + STEPS / 3)};
            m_painter.fill(box(MARGIN + step * PITCH, TOP, PITCH, HEIGHT), hue);
        }
    }

    // Marks in the first and the last column give away a row that has been cut, shifted or moved.
    void paintEdges() {
        const int size = square(6);
        // Rows are grouped into marks as high as they are wide. About half are drawn, and the two
        // edges choose independently.
        const int mark = m_painter.y() / size;
        if (pick(-2, mark, 2))
            m_painter.fill({0, m_painter.y(), size, 1}, accent());
        if (pick(-3, mark, 2))
            m_painter.fill({across(1000) - size, m_painter.y(), size, 1}, accent());
    }

    // A square of cells that is unique to the sheet and side. It is all that the smallest pages show.
    void paintFingerprint() {
        constexpr int CELLS = 16;
        const int cell = square(11);
        const int size = CELLS * cell;
        // Clamped to the top left corner if the page is too small: on 10 by 10 pixels the square
        // is 16 wide, starts at 0, 0 and is cut off.
        const Box area{std::max(across(1000 - MARGIN) - size, 0), std::min(down(140), std::max(down(1000) - size, 0)),
                       size, size};
        if (!m_painter.crosses(area))
            return;
        const int row = (m_painter.y() - area.top) / cell;
        for (int column = 0; column < CELLS; ++column) {
            // On average a quarter of the cells is ink, a quarter accent and half paper. The
            // colour holds for the current row only, so the full-height box below is harmless.
            const int shade = pick(row, -1 - column, 4);
            const Color color = shade == 0 ? INK : shade == 1 ? accent() : PAPER;
            m_painter.fill({area.left + column * cell, area.top, cell, size}, color);
        }
    }

    // Refers to the caller's page, so a Drawing must not outlive it.
    const Page& m_page;
    RowPainter m_painter;
};

uint8_t luminance(const uint8_t* rgb) {
    // The weights add up to 256, so white stays 255 and nothing overflows the byte.
    return static_cast<uint8_t>((77 * rgb[0] + 150 * rgb[1] + 29 * rgb[2]) >> 8);
}

} // namespace

void renderRow(const Page& page, uint32_t y, std::span<uint8_t> row) {
    // The caller may pass a longer row, such as one with padding; the rest stays untouched.
    row = row.first(page.rowSize());
    if (page.bitsPerPixel == 24)
        return Drawing(page, {row, static_cast<int>(y)}).paint();

    std::vector<uint8_t> color(page.size.width * sizeof(Color));
    Drawing(page, {color, static_cast<int>(y)}).paint();
    // Bitonal pixels are only ever set below, so old content must go first. Pixel 10, if light,
    // sets 0x20 in byte 1.
    std::ranges::fill(row, 0);
    for (size_t x = 0; x < page.size.width; ++x) {
        const uint8_t gray = luminance(&color[x * sizeof(Color)]);
        if (page.bitsPerPixel == 8)
            row[x] = gray;
        else if (gray >= BITONAL_THRESHOLD)
            row[x / 8] |= 0x80 >> x % 8;
    }
}

std::vector<uint8_t> renderPage(const Page& page) {
    std::vector<uint8_t> pixels(page.rowSize() * page.size.height);
    for (uint32_t y = 0; y < page.size.height; ++y)
        renderRow(page, y, std::span(pixels).subspan(y * page.rowSize()));
    return pixels;
}

uint64_t checksum(Bytes bytes) {
    // Starting from the length tells runs of zeros apart, which would otherwise all add up to 0.
    uint64_t sum = bytes.size();
    size_t offset = 0;
    // Takes 8 bytes at a time and the remainder singly: 19 bytes are two words and three bytes.
    for (; offset + sizeof sum <= bytes.size(); offset += sizeof sum)
        sum = scramble(sum + load<uint64_t>(bytes, offset));
    for (; offset < bytes.size(); ++offset)
        sum = scramble(sum + bytes[offset]);
    return sum;
}

} // namespace kestra::simulator
