// Any file, under any properties, becomes bytes inside that file or is refused; and the search for its colour profile
// stays inside it too. The input is what the information block claims, and then the file.
#include "TW_DS/image/conversion.h"
#include "TW_DS/image/icc_profile.h"
#include "tests/fuzz/inputs.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

using namespace kestra;
using namespace kestra::twain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(fuzz::ImageClaims))
        return 0;
    const auto claims = load<fuzz::ImageClaims>({data, size}, 0);
    const ImageProperties_t properties{.lines = claims.lines,
                                       .bytesPerLine = claims.bytesPerLine,
                                       .pixelsPerLine = claims.pixelsPerLine,
                                       .fileformat = claims.fileformat,
                                       .compression = claims.compression};
    const Bytes given(data + sizeof claims, data + size);

    if (findIccProfile(given, properties.fileformat).size() > given.size())
        std::abort();
    for (const TW_UINT16 mechanism : {TWSX_NATIVE, TWSX_MEMORY}) {
        std::vector<uint8_t> file(given.begin(), given.end());
        try {
            const TransferBytes converted = convertForTransfer(file, properties, mechanism);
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
