#pragma once

#include <tiffio.h>

namespace kestra::api {

// Copies the layout and the description of an uncompressed RGB image in strips, but not its colour profile.
void CopyTiffTags(TIFF* source, TIFF* destination);

} // namespace kestra::api
