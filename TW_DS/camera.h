#pragma once

#include <array>

namespace kestra::twain {

enum class Stream { Color, Gray, Bitonal };

// In the order of CAP_CAMERASIDE's values.
enum class CameraSide { Both, Top, Bottom };

// TWAIN's view of the scanner's six image streams: a camera is one kind of stream on one side, or on both.
struct Camera {
    Stream stream;
    CameraSide side;

    bool operator==(const Camera&) const = default;

    // 1 to 9, as the log shows it.
    constexpr int number() const { return 3 * static_cast<int>(stream) + static_cast<int>(side) + 1; }
};

// By ascending number.
constexpr std::array<Camera, 9> CAMERAS{{
    {Stream::Color, CameraSide::Both},
    {Stream::Color, CameraSide::Top},
    {Stream::Color, CameraSide::Bottom},
    {Stream::Gray, CameraSide::Both},
    {Stream::Gray, CameraSide::Top},
    {Stream::Gray, CameraSide::Bottom},
    {Stream::Bitonal, CameraSide::Both},
    {Stream::Bitonal, CameraSide::Top},
    {Stream::Bitonal, CameraSide::Bottom},
}};

} // namespace kestra::twain
