// How full pages stay tellable apart although the scanner renders each side only once: the last pixels of every page,
// in the order of reading, are grey and spell out its sheet and side. Everything before them is alike on every sheet.
#pragma once

#include "bench/endurance/driver.h"
#include "simulator/pages/page.h"

#include <kestra/api.h>

#include <optional>

namespace kestra::endurance {

// For Sheet::edit: marks a BMP file of 24 bits a pixel, whose bottom row comes first.
void markBitmap(const ImageInfo_t& info, std::vector<uint8_t>& file);

// Checks a page against the marked copy of the side that the scanner rendered. Throws, naming the page by `number`.
class MarkedPages {
public:
    void check(const Pixels& page, const simulator::Page& expected, size_t number);

private:
    // The checksum of what the rendering shows before the mark.
    uint64_t bodyChecksum(const simulator::Page& expected);

    struct Rendered {
        simulator::Page page;
        uint64_t bodyChecksum;
    };
    std::optional<Rendered> m_sides[KES_IP_SIDE_BACK + 1];
};

} // namespace kestra::endurance
