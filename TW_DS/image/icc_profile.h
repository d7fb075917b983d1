#pragma once

#include "protocol/bytes.h"

#include <vector>

namespace kestra::twain {

// The colour profile that is embedded in a TIFF or JPEG file. Empty when there is none, or none that can be read whole.
std::vector<uint8_t> findIccProfile(Bytes file, int32_t fileformat);

} // namespace kestra::twain
