// Takes its input as damage to a sound image: each three bytes are a position and the value to put there. The image
// is the rows' layout followed by the TIFF file, which is nearly all directory and colour profile.

#include "api/images/icc_conversion.h"
#include "imaging/memory_tiff.h"
#include "simulator/pages/image_file.h"

#include <cstdlib>

using namespace kestra;

namespace {

std::vector<uint8_t> soundImage() {
    const simulator::Page page{.size = {5, 4}};
    auto bytes = encodePage(
        page, {.encoding = simulator::Encoding::Tiff, .iccProfile = api::targetProfile(EnumIccTarget::ADOBE_RGB)});
    bytes.insert(bytes.begin(), sizeof(api::RowLayout), 0);
    store(bytes, 0, api::RowLayout{5, 4, 15});
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> sound = soundImage();
    std::vector<uint8_t> image = sound;
    for (Bytes damage(data, size); damage.size() >= 3; damage = damage.subspan(3))
        image[load<uint16_t>(damage, 0) % image.size()] = damage[2];

    const auto rows = load<api::RowLayout>(image, 0);
    const auto file = api::ConvertImageIcc(Bytes(image).subspan(sizeof rows), rows,
                                           {static_cast<EnumIccTarget>(size % 7), size % 2 == 0});
    if (!file && size < 3)
        std::abort();

    // The data source copies this many bytes from the first strip on.
    const uint64_t pixelsSize = static_cast<uint64_t>(rows.bytesPerLine) * static_cast<uint64_t>(rows.lines);
    if (file && !fitsInside(imaging::TiffReader(file.bytes()).firstStripOffset().value(), pixelsSize, file.size()))
        std::abort();
    return 0;
}
