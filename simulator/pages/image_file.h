// A page as the file that the scanner sends.
#pragma once

#include "simulator/pages/page.h"

namespace kestra::simulator {

enum class Encoding {
    Bmp,    // bottom-up, with a whole palette from black to white up to 8 bits
    Tiff,   // one uncompressed strip; in a bitonal one 0 is white
    Group4, // such a TIFF, compressed; bitonal only
    Jpeg,   // colour or grey; a grey page still has three components
};

struct FileFormat {
    Encoding encoding = Encoding::Bmp;
    int resolution = 200;
    int jpegQuality = 75;
    std::vector<uint8_t> iccProfile; // embedded in a TIFF or a JPEG

    bool operator==(const FileFormat&) const = default;
};

// Bytes of an uncompressed row, with its padding.
size_t bytesPerLine(const Page& page, Encoding encoding);

// An uncompressed page is rendered straight into the result, which has the capacity to grow by `room` bytes.
std::vector<uint8_t> encodePage(const Page& page, const FileFormat& format, size_t room = 0);

} // namespace kestra::simulator
