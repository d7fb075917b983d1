/*
 * Finds the colour profile embedded in a JPEG or TIFF file and returns a copy of it. For JPEG it
 * walks the segments from the start and joins the profile's chunks; for TIFF it asks the reader.
 * An empty result stands for no profile and for a JPEG that breaks off or does not add up, so a
 * partial profile is never returned.
 */
#include "TW_DS/image/icc_profile.h"

#include "TW_DS/log.h"
#include "imaging/memory_tiff.h"

#include <kestra/api.h>

#include <algorithm>

namespace kestra::twain {
namespace {

using Profile = std::vector<uint8_t>;

constexpr uint8_t MARKER = 0xFF;
constexpr uint8_t START_OF_IMAGE = 0xD8;
constexpr uint8_t END_OF_IMAGE = 0xD9;
constexpr uint8_t START_OF_SCAN = 0xDA;
constexpr uint8_t APP2 = 0xE2;
constexpr size_t MARKER_SIZE = 2;
constexpr size_t LENGTH_SIZE = 2;

// The payload of an APP2 segment with a chunk of the profile: this name, the chunk's number, their count, the chunk.
constexpr uint8_t ICC_NAME[] = "ICC_PROFILE";
// The size includes the name's closing zero, which is compared too: the number lies at 12, the
// count at 13 and the chunk from 14 on.
constexpr size_t NUMBER_AT = sizeof ICC_NAME;
constexpr size_t COUNT_AT = NUMBER_AT + 1;
constexpr size_t CHUNK_AT = COUNT_AT + 1;

Profile abandon(const auto&... reason) {
    logDebug("kestra::DatIccProfile::fetchNewFromImage: ", reason..., " - Abort");
    return {};
}

Profile profileOfJpeg(Bytes file) {
    if (file.size() < MARKER_SIZE || file[0] != MARKER || file[1] != START_OF_IMAGE)
        return abandon("No SOI found!");

    Profile profile;
    size_t chunks = 0;
    for (Bytes rest = file.subspan(MARKER_SIZE);;) {
        if (rest.size() < MARKER_SIZE || rest[0] != MARKER)
            return abandon("No xFF found!");
        const uint8_t kind = rest[1];
        // Behind the start of scan comes compressed data, which has no segment lengths to step
        // over.
        if (kind == START_OF_SCAN || kind == END_OF_IMAGE)
            return abandon("SOS or EOI reached! (No ICC profile found)");

        rest = rest.subspan(MARKER_SIZE);
        // The length has its high byte first and counts its own two bytes. 00 10 means 16, which
        // leaves a payload of 14, the smallest that passes the check for a chunk.
        const size_t length = rest.size() < LENGTH_SIZE ? 0 : size_t{rest[0]} << 8 | rest[1];
        if (length < LENGTH_SIZE || length > rest.size())
            return abandon("Segment does not fit the file!");
        const Bytes payload = rest.subspan(LENGTH_SIZE, length - LENGTH_SIZE);
        rest = rest.subspan(length);
        if (kind != APP2)
            continue;

        if (payload.size() < CHUNK_AT || !std::ranges::equal(payload.first(NUMBER_AT), ICC_NAME))
            return abandon("No \"ICC_PROFILE\" found!");
        profile.insert(profile.end(), payload.begin() + CHUNK_AT, payload.end());
        ++chunks;

        const uint8_t count = payload[COUNT_AT];
        // Chunks are joined in file order, and the one numbered like the count ends the search. Of
        // three, 1, 2, 3 gives 3 == 3; with 2 missing, only two were found and the profile is
        // dropped.
        if (payload[NUMBER_AT] == count || rest.empty())
            return chunks == count ? profile : abandon("Chunks found: ", chunks, ", expected: ", count);
    }
}

Profile profileOfTiff(Bytes file) {
    const imaging::TiffReader tiff(file);
    const Bytes profile = tiff.iccProfile().value_or(Bytes());
    // A file without a profile gives an empty view and so an empty result.
    return {profile.begin(), profile.end()};
}

} // namespace

Profile findIccProfile(Bytes file, int32_t fileformat) {
    if (fileformat == KES_IP_FILEFORMAT_JPEG)
        return profileOfJpeg(file);
    return fileformat == KES_IP_FILEFORMAT_TIFF ? profileOfTiff(file) : Profile();
}

} // namespace kestra::twain
