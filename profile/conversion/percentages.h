// Schemas 68 to 83 give the hue, saturation and luminance of an erase filter in percent.
#pragma once

namespace kestra {

constexpr double HUE_PER_PERCENT = 3.6;
constexpr double LEVEL_PER_PERCENT = 2.55; // a little less in binary, so 100 percent is level 254

} // namespace kestra
