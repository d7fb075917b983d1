/*
 * Writes a page image unchanged to a file whose name tells its number, side, stream and format.
 */
#include "isis/common/image_dump.h"

#include "isis/common/image_format.h"
#include "platform/files.h"

#include <string>

namespace kestra::isis {
namespace {

const char* ImageFileExtension(int32_t compression) {
    // Indexed by ImageFormat, so the order must follow that enum; Unknown gives ".IMG".
    constexpr const char* EXTENSIONS[] = {".BMP", ".TIF", ".JPG", ".IMG"};
    return EXTENSIONS[static_cast<int>(imageFormatOf(compression))];
}

} // namespace

void DumpPageImage(std::string_view folder, const DumpedImage& image) {
    if (folder.empty() || image.bytes.empty())
        return;

    const char side = image.back ? 'B' : 'F';
    const char stream = image.bitsPerPixel == 24 ? 'C' : image.bitsPerPixel == 8 ? 'G' : 'B';
    // Image 12 of the back with 24 bits and compression 6 becomes "IMG_12-BC.JPG". Any depth other
    // than 24 or 8 counts as bitonal.
    const std::string file = std::string(folder) + "IMG_" + std::to_string(static_cast<int64_t>(image.seqId)) + '-' +
                             side + stream + ImageFileExtension(image.compression);
    platform::writeFile(platform::toPath(file), image.bytes);
}

} // namespace kestra::isis
