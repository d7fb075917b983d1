// Any file, under any properties, becomes bytes inside that file or is refused; and the search for its colour profile
// stays inside it too.
#include "TW_DS/image/conversion.h"
#include "TW_DS/image/icc_profile.h"
#include "simulator/pages/image_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <stdexcept>

using namespace kestra;
using simulator::Encoding;

namespace {

struct Image {
    std::vector<uint8_t> file;
    ImageProperties_t properties{};
};

Image makeImage(Encoding encoding, uint32_t bits, int32_t fileformat, int32_t compression) {
    const simulator::Page page{.size = {5, 3}, .bitsPerPixel = bits};
    return {encodePage(page, {.encoding = encoding, .iccProfile = std::vector<uint8_t>(40, 7)}),
            {.lines = 3,
             .bytesPerLine = static_cast<int32_t>(bytesPerLine(page, encoding)),
             .pixelsPerLine = 5,
             .bitsPerPixel = static_cast<int32_t>(bits),
             .fileformat = fileformat,
             .compression = compression}};
}

// Random bytes would hardly ever get past a file's signature, so the input is a list of changes to a good image.
Image spoiledImage(FuzzedDataProvider& input) {
    static const Image GOOD[] = {
        makeImage(Encoding::Bmp, 24, KES_IP_FILEFORMAT_BMP, KES_IP_COMPRESSION_NONE),
        makeImage(Encoding::Bmp, 1, KES_IP_FILEFORMAT_BMP, KES_IP_COMPRESSION_NONE),
        makeImage(Encoding::Tiff, 24, KES_IP_FILEFORMAT_TIFF, KES_IP_COMPRESSION_NONE),
        makeImage(Encoding::Group4, 1, KES_IP_FILEFORMAT_TIFF, KES_IP_COMPRESSION_GROUP4),
        makeImage(Encoding::Jpeg, 24, KES_IP_FILEFORMAT_JPEG, KES_IP_COMPRESSION_JPEG),
    };
    Image image = GOOD[input.ConsumeIntegralInRange<size_t>(0, std::size(GOOD) - 1)];

    const auto number = [&](int32_t value) { return input.ConsumeBool() ? input.ConsumeIntegral<int32_t>() : value; };
    ImageProperties_t& properties = image.properties;
    properties.lines = number(properties.lines);
    properties.bytesPerLine = number(properties.bytesPerLine);
    properties.pixelsPerLine = number(properties.pixelsPerLine);
    properties.fileformat = number(properties.fileformat);
    properties.compression = number(properties.compression);

    const size_t size = image.file.size() - input.ConsumeIntegralInRange<size_t>(0, image.file.size());
    while (input.remaining_bytes() > 0) {
        const auto at = input.ConsumeIntegralInRange<size_t>(0, image.file.size() - 1);
        image.file[at] = input.ConsumeIntegral<uint8_t>();
    }
    image.file = {image.file.data(), image.file.data() + size};
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const Image image = spoiledImage(input);

    if (findIccProfile(image.file, image.properties.fileformat).size() > image.file.size())
        std::abort();
    for (const TW_UINT16 mechanism : {TWSX_NATIVE, TWSX_MEMORY}) {
        std::vector<uint8_t> file = image.file;
        try {
            const TransferBytes converted = convertForTransfer(file, image.properties, mechanism);
            if (converted.size() == 0 ||
                !fitsInside(static_cast<size_t>(converted.data() - file.data()), converted.size(), file.size()))
                std::abort();
            std::vector<uint8_t> handedOut(converted.size());
            converted.copyOut(0, handedOut);
        } catch (const std::runtime_error&) {
            // Refusing is as good.
        }
    }
    return 0;
}
