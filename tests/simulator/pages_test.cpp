/*
 * Encodes rendered pages and reads them back with libtiff for TIFF and Group 4 and with stb_image
 * for BMP and JPEG. Each decoded file becomes three bytes per pixel from the top left, and
 * expectedRgb() brings the rendered page into the same form for comparison. A decoder that fails
 * returns no pixels, which cannot equal a page.
 */
#include "imaging/memory_tiff.h"
#include "simulator/pages/image_file.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_SIMD
#define STBI_NO_THREAD_LOCALS
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>

#include <set>

namespace kestra::simulator {
namespace {

using Pixels = std::vector<uint8_t>;

// What a page must look like, with three bytes to a pixel.
Pixels expectedRgb(const Page& page) {
    const Pixels pixels = renderPage(page);
    if (page.bitsPerPixel == 24)
        return pixels;
    Pixels rgb;
    for (size_t y = 0; y < page.size.height; ++y) {
        const uint8_t* row = &pixels[y * page.rowSize()];
        // Eight bitonal pixels share a byte, the leftmost in the highest bit: x = 10 is bit 5 of
        // byte 1. A set bit becomes 255.
        for (size_t x = 0; x < page.size.width; ++x)
            rgb.insert(rgb.end(), 3, page.bitsPerPixel == 8 ? row[x] : (row[x / 8] >> (7 - x % 8) & 1) * 255);
    }
    return rgb;
}

Pixels decodeTiff(const Pixels& file, PixelSize size) {
    const imaging::TiffReader reader(file);
    std::vector<uint32_t> rgba(size.width * size.height);
    // libtiff would otherwise put the bottom row first; the rendered pages start at the top.
    if (!reader ||
        !TIFFReadRGBAImageOriented(reader.handle(), size.width, size.height, rgba.data(), ORIENTATION_TOPLEFT))
        return {};
    Pixels rgb;
    for (const uint32_t pixel : rgba)
        rgb.insert(rgb.end(), {uint8_t(TIFFGetR(pixel)), uint8_t(TIFFGetG(pixel)), uint8_t(TIFFGetB(pixel))});
    return rgb;
}

Pixels decodeBmpOrJpeg(const Pixels& file) {
    int width = 0, height = 0;
    // Asks for 3 channels, so grey and bitonal files are widened to RGB.
    const std::unique_ptr<uint8_t, decltype(&stbi_image_free)> rgb(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, nullptr, 3),
        stbi_image_free);
    return rgb ? Pixels(rgb.get(), rgb.get() + width * height * 3) : Pixels();
}

TEST(Pages, OtherDecodersReadEveryKindOfFileAsTheRenderedPage) {
    const std::pair<Encoding, uint32_t> kinds[] = {
        {Encoding::Bmp, 24}, {Encoding::Bmp, 8},    {Encoding::Bmp, 1},   {Encoding::Tiff, 24}, {Encoding::Tiff, 8},
        {Encoding::Tiff, 1}, {Encoding::Group4, 1}, {Encoding::Jpeg, 24}, {Encoding::Jpeg, 8},
    };
    for (const auto& [encoding, bits] : kinds) {
        // Widths such as 7 and 61 leave part of a byte or of a padded row unused.
        for (const PixelSize size : {PixelSize{1, 1}, {7, 3}, {61, 40}, {128, 90}}) {
            SCOPED_TRACE(testing::Message() << int(encoding) << ", " << bits << " bits, width " << size.width);
            const Page page{17, 1, size, bits};
            const Pixels file = encodePage(page, {.encoding = encoding, .jpegQuality = 100});

            const bool tiff = encoding == Encoding::Tiff || encoding == Encoding::Group4;
            const Pixels decoded = tiff ? decodeTiff(file, size) : decodeBmpOrJpeg(file);
            // JPEG loses a little even at quality 100; the other encodings must match exactly.
            const int tolerance = encoding == Encoding::Jpeg ? 6 : 0;
            EXPECT_TRUE(std::ranges::equal(decoded, expectedRgb(page),
                                           [&](int left, int right) { return std::abs(left - right) <= tolerance; }));
        }
    }
}

TEST(Pages, AColourProfileIsEmbeddedWhole) {
    const Page page{.size = {9, 9}};
    const Pixels profile = renderPage({.size = {265, 265}, .bitsPerPixel = 8}); // of odd size, and two JPEG segments

    const Pixels tiff = encodePage(page, {.encoding = Encoding::Tiff, .iccProfile = profile});
    const imaging::TiffReader reader(tiff);
    EXPECT_TRUE(std::ranges::equal(reader.iccProfile().value(), profile));
    EXPECT_EQ(decodeTiff(tiff, page.size), expectedRgb(page));

    const Pixels jpeg = encodePage(page, {.encoding = Encoding::Jpeg, .iccProfile = profile});
    Pixels found;
    // Walks the segments after the two-byte start marker. The length counts its own two bytes but
    // not the marker, hence 2 + length; 0xDA starts the scan data, where the walk ends.
    for (size_t at = 2, length = 0; jpeg.at(at + 1) != 0xDA; at += 2 + length) {
        length = jpeg.at(at + 2) << 8 | jpeg.at(at + 3);
        // Marker and length take 4 bytes, the ICC identifier 12 and the chunk numbering 2, so the
        // profile bytes start at 18.
        if (jpeg[at + 1] == 0xE2)
            found.insert(found.end(), &jpeg[at + 18], &jpeg[at + 2 + length]);
    }
    EXPECT_EQ(found, profile);
    EXPECT_FALSE(decodeBmpOrJpeg(jpeg).empty());
}

// Other tests rely on this to notice a page that is lost, repeated or swapped.
TEST(Pages, EvenTinyBitonalPagesAllDiffer) {
    std::set<uint64_t> sums;
    for (uint64_t sheet = 1; sheet <= 200; ++sheet) {
        for (const uint32_t side : {0, 1})
            sums.insert(checksum(renderPage({sheet, side, {13, 5}, 1})));
    }
    // 200 sheets with two sides; two equal pages would share one entry in the set.
    EXPECT_EQ(sums.size(), 400U);
}

} // namespace
} // namespace kestra::simulator
