#pragma once

#include "TW_DS/image/conversion.h"
#include "TW_DS/twain/twain.h"
#include "platform/shared_buffer.h"
#include "protocol/bytes.h"

#include <kestra/api.h>

#include <optional>
#include <vector>

namespace kestra::twain {

// An image that is ready for the application, in the very buffer in which the API delivered it, which it keeps until
// the end of the transfer.
class HeldImage {
public:
    // Throws what convertForTransfer throws, and std::bad_alloc.
    HeldImage(const ImageProperties_t& properties, platform::SharedBuffer file, TW_UINT16 mechanism);

    const ImageProperties_t imageproperties;

    // The embedded colour profile, which may be empty, of the kinds of image that are searched for one.
    std::optional<std::vector<uint8_t>> iccProfile;

    // What a transfer hands out, and how much of it the application has had.
    TransferBytes imagedata;
    size_t offset = 0;

private:
    platform::SharedBuffer m_file;
};

} // namespace kestra::twain
