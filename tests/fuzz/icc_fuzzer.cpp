// Takes its input as an image: the rows' layout followed by the TIFF file, whose colours are converted to a target.

#include "api/images/icc_conversion.h"
#include "imaging/memory_tiff.h"
#include "tests/fuzz/inputs.h"

#include <cstdlib>

using namespace kestra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(fuzz::RowLayout))
        return 0;
    const auto rows = load<fuzz::RowLayout>({data, size}, 0);
    const Bytes tiff(data + sizeof rows, data + size);
    const auto file = api::ConvertImageIcc(tiff, rows, {static_cast<EnumIccTarget>(size % 7), size % 2 == 0});

    // The data source copies this many bytes from the first strip on.
    const uint64_t pixelsSize = static_cast<uint64_t>(rows.bytesPerLine) * static_cast<uint64_t>(rows.lines);
    if (file && !fitsInside(imaging::TiffReader(file.bytes()).firstStripOffset().value(), pixelsSize, file.size()))
        std::abort();
    return 0;
}
