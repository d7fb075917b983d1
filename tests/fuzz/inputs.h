// How the fuzz targets read their inputs: for the targets themselves, and for the program that writes their seeds.
#pragma once

#include "api/images/icc_conversion.h"
#include "isis/bridge/pages/image_preparation.h"

#include <cstdint>

namespace kestra::fuzz {

// transport_fuzzer: the whole input is an object file, and it is also a run of transfers, each a length byte and
// that many bytes. The reassembler is told that a full transfer has this size, so that a few dozen of them make an
// object and a short one ends it.
constexpr uint32_t TRANSFER_SIZE = 64;

// conversion_fuzzer: what an image's information block claims about its file, which follows.
struct ImageClaims {
    int32_t lines;
    int32_t bytesPerLine;
    int32_t pixelsPerLine;
    int32_t fileformat;
    int32_t compression;
};

// isis_image_fuzzer: what the image's header and the window's tags say, and then the file.
struct BmpDescription {
    isis::BmpGeometry geometry;
    uint8_t photometric;
    uint8_t fillOrder;
};

// icc_fuzzer: the rows' layout, as an api::RowLayout, and then the TIFF file.
using api::RowLayout;

} // namespace kestra::fuzz
