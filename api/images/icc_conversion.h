#pragma once

#include "api/images/target_profiles.h"
#include "platform/shared_buffer.h"
#include "protocol/bytes.h"

namespace kestra::api {

// The rows of an image as its information block describes them. Nothing here is trusted.
struct RowLayout {
    int32_t pixelsPerLine;
    int32_t lines;
    int32_t bytesPerLine;
};

// A new TIFF file of one strip, with the colours taken from the file's own ICC profile to the target's. Gives an empty
// buffer unless the file is uncompressed 8-bit RGB with its rows in one piece and a usable profile, and memory
// suffices.
platform::SharedBuffer ConvertImageIcc(Bytes tiff, const RowLayout& rows, const ColorConversion& conversion);

} // namespace kestra::api
