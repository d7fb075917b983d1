// The preparation of BMP and TIFF images for an ISIS host. Whatever the bytes, a page lies inside its file.
#include "isis/bridge/pages/image_preparation.h"
#include "tests/fuzz/inputs.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace kestra;

namespace {

void requireInside(const std::optional<Bytes>& page, Bytes file) {
    if (page && (page->empty() || !fitsInside(page->data() - file.data(), page->size(), file.size())))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(fuzz::BmpDescription))
        return 0;
    const auto description = load<fuzz::BmpDescription>({data, size}, 0);
    const Bytes given(data + sizeof description, data + size);
    std::vector<uint8_t> file(given.begin(), given.end());

    requireInside(isis::findG4Strip(file), file);
    const auto page = isis::prepareBmp(file, description.geometry, {description.photometric, description.fillOrder});
    requireInside(page, file);
    if (!page && !std::ranges::equal(file, given))
        std::abort();
    return 0;
}
