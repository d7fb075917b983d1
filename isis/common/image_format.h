#pragma once

#include <cstdint>

namespace kestra::isis {

// The kind of file that an image arrives in.
enum class ImageFormat { Bmp, Tiff, Jpeg, Unknown };

// The driver goes by the `compression` of an image's header, and not by its `fileformat`.
constexpr ImageFormat imageFormatOf(int32_t compression) {
    switch (compression) {
    case 0:
        return ImageFormat::Bmp;
    case 2:
    case 5:
        return ImageFormat::Tiff;
    case 3:
    case 6:
        return ImageFormat::Jpeg;
    default:
        return ImageFormat::Unknown;
    }
}

} // namespace kestra::isis
