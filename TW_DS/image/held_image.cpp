/*
 * Prepares a delivered image for one transfer mechanism and looks for its colour profile.
 */
#include "TW_DS/image/held_image.h"

#include "TW_DS/image/conversion.h"
#include "TW_DS/image/icc_profile.h"

namespace kestra::twain {

HeldImage::HeldImage(const ImageProperties_t& properties, platform::SharedBuffer file, TW_UINT16 mechanism)
    : imageproperties(properties), m_file(std::move(file)) {
    // Not in the initializer list: imagedata is declared before m_file and would be initialized
    // from a buffer that does not exist yet.
    imagedata = convertForTransfer(m_file.bytes(), properties, mechanism);

    const int32_t format = properties.fileformat;
    if (properties.bitsPerPixel == COLOR_BITS && (format == KES_IP_FILEFORMAT_TIFF || format == KES_IP_FILEFORMAT_JPEG))
        iccProfile = findIccProfile(m_file.bytes(), format);
}

} // namespace kestra::twain
