// The files that the LogImages setting asks for.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kestra::isis {

struct DumpedImage {
    uint64_t seqId = 0;
    bool back = false;
    int32_t bitsPerPixel = 0;
    int32_t compression = 0;        // as in the image's header
    std::span<const uint8_t> bytes; // as the scanner delivered them
};

// Writes the image into `folder`, which ends in a backslash, unless either is empty. A failure is ignored.
void DumpPageImage(std::string_view folder, const DumpedImage& image);

} // namespace kestra::isis
