/*
 * Carries a fixed set of TIFF tags from one open image to another. Each table row pairs a tag
 * number with an instantiation of copyValues for that tag's value types, and CopyTiffTags runs the
 * rows in table order. A tag that the source does not hold is skipped, and one that the
 * destination refuses does not stop the rest.
 */
#include "api/images/tiff_tags.h"

#include <cstdint>

namespace kestra::api {
namespace {

// libtiff passes values through "...", so only the table below knows a tag's type.
template <class... Values>
void copyValues(TIFF* source, TIFF* destination, uint32_t tag) {
    // The pack gives one local variable per value: TIFFGetField fills them through their
    // addresses, and TIFFSetField takes them by value. Pointers among them still belong to the
    // source.
    [&](Values... values) {
        if (TIFFGetField(source, tag, &values...))
            TIFFSetField(destination, tag, values...);
    }(Values{}...);
}

// The types must be those that libtiff uses for the tag. It writes through the pointers unchecked,
// so a 32-bit tag listed as SHORT would put four bytes into a two-byte variable.
constexpr auto SHORT = copyValues<uint16_t>;
constexpr auto TWO_SHORTS = copyValues<uint16_t, uint16_t>;
constexpr auto LONG = copyValues<uint32_t>;
constexpr auto RATIONAL = copyValues<float>;
constexpr auto TEXT = copyValues<const char*>;
constexpr auto SHORT_LIST = copyValues<uint16_t, const uint16_t*>;
constexpr auto COLOR_MAP = copyValues<const uint16_t*, const uint16_t*, const uint16_t*>;

struct Tag {
    uint32_t number;
    void (*copy)(TIFF*, TIFF*, uint32_t);
};

// The tags of tiles and of the codecs (predictor, JPEG tables, fax options) cannot apply to an image that is converted.
constexpr Tag TAGS[] = {
    {TIFFTAG_SUBFILETYPE, LONG},
    {TIFFTAG_IMAGEWIDTH, LONG},
    {TIFFTAG_IMAGELENGTH, LONG},
    {TIFFTAG_BITSPERSAMPLE, SHORT},
    {TIFFTAG_SAMPLESPERPIXEL, SHORT},
    {TIFFTAG_COMPRESSION, SHORT},
    {TIFFTAG_PHOTOMETRIC, SHORT},
    {TIFFTAG_THRESHHOLDING, SHORT},
    {TIFFTAG_FILLORDER, SHORT},
    {TIFFTAG_ORIENTATION, SHORT},
    {TIFFTAG_MINSAMPLEVALUE, SHORT},
    {TIFFTAG_MAXSAMPLEVALUE, SHORT},
    {TIFFTAG_XRESOLUTION, RATIONAL},
    {TIFFTAG_YRESOLUTION, RATIONAL},
    {TIFFTAG_RESOLUTIONUNIT, SHORT},
    {TIFFTAG_PLANARCONFIG, SHORT},
    {TIFFTAG_XPOSITION, RATIONAL},
    {TIFFTAG_YPOSITION, RATIONAL},
    {TIFFTAG_IMAGEDEPTH, LONG},
    {TIFFTAG_TILEDEPTH, LONG},
    {TIFFTAG_SAMPLEFORMAT, SHORT},
    {TIFFTAG_EXTRASAMPLES, SHORT_LIST},
    {TIFFTAG_COLORMAP, COLOR_MAP},
    {TIFFTAG_PAGENUMBER, TWO_SHORTS},
    {TIFFTAG_ARTIST, TEXT},
    {TIFFTAG_IMAGEDESCRIPTION, TEXT},
    {TIFFTAG_MAKE, TEXT},
    {TIFFTAG_MODEL, TEXT},
    {TIFFTAG_SOFTWARE, TEXT},
    {TIFFTAG_DATETIME, TEXT},
    {TIFFTAG_HOSTCOMPUTER, TEXT},
    {TIFFTAG_PAGENAME, TEXT},
    {TIFFTAG_DOCUMENTNAME, TEXT},
    {TIFFTAG_FAXRECVPARAMS, LONG},
    {TIFFTAG_FAXRECVTIME, LONG},
    {TIFFTAG_FAXSUBADDRESS, TEXT},
    {TIFFTAG_FAXDCS, TEXT},
};

} // namespace

void CopyTiffTags(TIFF* source, TIFF* destination) {
    // Order matters: libtiff measures a colour map by the bits per sample and checks the extra
    // samples against the samples per pixel, so those two tags come earlier in the table.
    for (const auto& [number, copy] : TAGS)
        copy(source, destination, number);
}

} // namespace kestra::api
