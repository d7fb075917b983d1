/*
 * Rebuilds an uncompressed RGB TIFF with its pixels converted from one ICC profile to another.
 * ConvertImageIcc first has pixelsOf check the file's tags and strip table against the caller's
 * row layout, so that the later steps can treat the pixels as one span of lines times
 * bytesPerLine. It then builds a transform from the embedded profile to the target's, copies the
 * tags, and has writeStrip convert and append one band after another. A rejected layout, an
 * unusable profile or a failed write gives an empty buffer.
 */
#include "api/images/icc_conversion.h"

#include "api/images/lcms_handles.h"
#include "api/images/tiff_tags.h"
#include "imaging/memory_tiff.h"

#include <algorithm>
#include <new>

namespace kestra::api {
namespace {

using imaging::TiffReader;

constexpr uint16_t CHANNELS = 3;

// Rows are converted in bands that stay in the cache on their way into the new file.
constexpr size_t BAND_SIZE = 128 * 1024;

// Room for the header and the tags of the new file; more only costs a copy.
constexpr size_t DIRECTORY_ALLOWANCE = 64 * 1024;

// libtiff writes the value through an untyped variadic argument, so Value must have exactly the
// width of the tag's type: uint16_t for the compression, uint32_t for the image width. A tag that
// is absent and has no default counts as a mismatch.
template <class Value>
bool has(const TiffReader& file, uint32_t tag, Value expected) {
    Value value{};
    return TIFFGetFieldDefaulted(file.handle(), tag, &value) && value == expected;
}

bool isPlainRgb(const TiffReader& file, const RowLayout& rows) {
    return !TIFFIsTiled(file.handle()) && has<uint16_t>(file, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
           has<uint16_t>(file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
           has<uint16_t>(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
           has<uint16_t>(file, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
           has<uint16_t>(file, TIFFTAG_SAMPLESPERPIXEL, CHANNELS) && has<uint16_t>(file, TIFFTAG_BITSPERSAMPLE, 8) &&
           has<uint32_t>(file, TIFFTAG_IMAGEWIDTH, rows.pixelsPerLine) &&
           has<uint32_t>(file, TIFFTAG_IMAGELENGTH, rows.lines);
}

// Each strip must begin where the one before it ends: with offsets 8 and 3008, the first must be
// 3000 bytes long. A byte count of 0 before another strip fails as well, while a file of one strip
// passes without a look.
bool hasAdjacentStrips(const TiffReader& file) {
    TIFF* tiff = file.handle();
    for (uint32_t strip = 1; strip < TIFFNumberOfStrips(tiff); ++strip) {
        const uint64_t size = TIFFGetStrileByteCount(tiff, strip - 1);
        if (size == 0 || TIFFGetStrileOffset(tiff, strip) != TIFFGetStrileOffset(tiff, strip - 1) + size)
            return false;
    }
    return true;
}

std::optional<Bytes> pixelsOf(Bytes tiff, const TiffReader& file, const RowLayout& rows) {
    // The product is taken in 64 bits because three times a large pixelsPerLine overflows int32_t.
    // For 1000 pixels, bytesPerLine must be at least 3000. Once this check has passed, all three
    // numbers are positive, so the casts to unsigned types below keep their values.
    if (rows.pixelsPerLine <= 0 || rows.lines <= 0 || int64_t{rows.pixelsPerLine} * CHANNELS > rows.bytesPerLine)
        return std::nullopt;
    const auto offset = file.firstStripOffset();
    const uint64_t size = static_cast<uint64_t>(rows.bytesPerLine) * static_cast<uint64_t>(rows.lines);
    if (!offset || !fitsInside(*offset, size, tiff.size()) || !isPlainRgb(file, rows) || !hasAdjacentStrips(file))
        return std::nullopt;
    return tiff.subspan(static_cast<size_t>(*offset), static_cast<size_t>(size));
}

IccTransform transformBetween(Bytes source, Bytes target) {
    const IccProfile from(cmsOpenProfileFromMem(source.data(), static_cast<cmsUInt32Number>(source.size())));
    const IccProfile to(cmsOpenProfileFromMem(target.data(), static_cast<cmsUInt32Number>(target.size())));
    if (!from || !to)
        return nullptr;
    return IccTransform(
        cmsCreateTransform(from.get(), TYPE_RGB_8, to.get(), TYPE_RGB_8, INTENT_ABSOLUTE_COLORIMETRIC, 0));
}

// Writing to the same strip again appends to it.
bool writeStrip(TIFF* tiff, Bytes pixels, const RowLayout& rows, const IccTransform& transform) {
    const auto stride = static_cast<uint32_t>(rows.bytesPerLine);
    // The band holds whole rows: with a stride of 3000, 131072 is rounded up to 132000, which is
    // 44 rows. The pixels are a multiple of the stride too, so a shorter last band also ends on a
    // row.
    std::vector<uint8_t> band(std::min(roundUp(BAND_SIZE, stride), pixels.size()));
    while (!pixels.empty()) {
        const size_t size = std::min(band.size(), pixels.size());
        cmsDoTransformLineStride(transform.get(), pixels.data(), band.data(), rows.pixelsPerLine,
                                 static_cast<uint32_t>(size / stride), stride, stride, 0, 0);
        if (TIFFWriteRawStrip(tiff, 0, band.data(), static_cast<tmsize_t>(size)) < 0)
            return false;
        pixels = pixels.subspan(size);
    }
    return true;
}

} // namespace

platform::SharedBuffer ConvertImageIcc(Bytes tiff, const RowLayout& rows, const ColorConversion& conversion) try {
    const TiffReader source(tiff);
    const auto pixels = pixelsOf(tiff, source, rows);
    const auto sourceProfile = source.iccProfile();
    if (!pixels || !sourceProfile)
        return {};

    const std::vector<uint8_t> profile = targetProfile(conversion.target);
    const IccTransform transform = transformBetween(*sourceProfile, profile);
    if (!transform)
        return {};

    imaging::TiffWriter result(pixels->size() + DIRECTORY_ALLOWANCE);
    TIFF* const out = result.handle();
    CopyTiffTags(source.handle(), out);
    // Set after CopyTiffTags, so that these values replace whatever it has copied. With as many
    // rows per strip as the image has lines, the file has the single strip 0 that writeStrip
    // appends to.
    const bool written = TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, rows.lines) &&
                         (!conversion.embed || TIFFSetField(out, TIFFTAG_ICCPROFILE,
                                                            static_cast<uint32_t>(profile.size()), profile.data())) &&
                         writeStrip(out, *pixels, rows, transform);
    return written ? result.finish() : platform::SharedBuffer();
} catch (const std::bad_alloc&) {
    return {};
}

} // namespace kestra::api
