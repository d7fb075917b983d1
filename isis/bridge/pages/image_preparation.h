// Turns an image file into the bytes that an ISIS host reads. Nothing is copied: the result is a part of the file.
#pragma once

#include "protocol/bytes.h"

#include <optional>

namespace kestra::isis {

// From the image's header.
struct BmpGeometry {
    int32_t pixelsPerLine = 0;
    int32_t lines = 0;
    int32_t bytesPerLine = 0;
};

// The values of the window's TAG_PHOTOMETRICINTERPRETATION and TAG_FILLORDER.
struct PixelFormat {
    int32_t photometric = 0;
    int32_t fillOrder = 0;
};

// Rewrites the rows in place: from the top down, without padding, and with the pixels as the host wants them. That can
// be done only once. A file that is malformed or has not 1, 8 or 24 bits per pixel gives nothing and stays as it is.
std::optional<Bytes> prepareBmp(std::span<uint8_t> file, const BmpGeometry& geometry, const PixelFormat& format);

// The compressed data of a little-endian TIFF file, if that is a Group 4 image in a single strip.
std::optional<Bytes> findG4Strip(Bytes file);

} // namespace kestra::isis
