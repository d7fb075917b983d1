// Files that the simulated scanner would never send.
#include "TW_DS/image/conversion.h"
#include "TW_DS/image/icc_profile.h"
#include "imaging/memory_tiff.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace kestra::test {

using namespace kestra::twain;
namespace {

using ByteVector = std::vector<uint8_t>;

// Byte offsets in a BMP file. The info header starts behind the 14 bytes of the file header, with
// its own size first; the height is 8 bytes into it, at 22, and the number of colours 32 bytes
// into it, at 46.
constexpr size_t PIXELS_AT = 10;
constexpr size_t INFO_SIZE = 14;
constexpr size_t HEIGHT = 22;
constexpr size_t COLORS_USED = 46;

// A file together with what the scanner says about it. The two are separate so that a test can
// make them contradict each other.
struct Image {
    ByteVector file;
    ImageProperties_t properties{};

    // In pieces of this size, as the application's buffers may cut them.
    ByteVector convert(TW_UINT16 mechanism, size_t piece = SIZE_MAX) const {
        // The conversion gets a copy, so the same image can be converted again with another
        // mechanism or piece size.
        ByteVector copy = file;
        const TransferBytes converted = convertForTransfer(copy, properties, mechanism);
        ByteVector result(converted.size());
        // With the default piece the first step takes everything, and adding SIZE_MAX to 0 ends
        // the loop without wrapping round. The last piece may be shorter than the others.
        for (size_t at = 0; at < result.size(); at += piece)
            converted.copyOut(at, std::span(result).subspan(at, std::min(piece, result.size() - at)));
        return result;
    }
};

// Two pixels, or `width`, by two lines. Behind the 54 bytes of headers, palette, gap and rows are numbered from 1 up.
Image bmp(uint16_t bits, uint32_t bytesBeforeRows, int32_t height = 2, int32_t width = 2) {
    // Rows are padded to whole groups of four bytes. Two pixels of 24 bits are 48 bits: (48 + 31)
    // / 32 = 2 groups, or 8 bytes, of which the last two are padding.
    const int32_t stride = (width * bits + 31) / 32 * 4;
    // There is room for two rows whatever the height says. A negative height marks a file that
    // runs from the top down and does not change the size.
    Image image{ByteVector(54 + bytesBeforeRows + 2 * static_cast<size_t>(stride))};
    std::iota(image.file.begin() + 54, image.file.end(), 1);
    // The type of each stored value sets how many bytes it fills, so the casts and parameter types
    // matter here. B is the low byte and comes first.
    store(image.file, 0, uint16_t{'B' | 'M' << 8});
    store(image.file, PIXELS_AT, 54 + bytesBeforeRows);
    store(image.file, INFO_SIZE, 40);
    store(image.file, HEIGHT, height);
    store(image.file, 28, bits);
    image.properties = {.lines = height,
                        .bytesPerLine = stride,
                        .pixelsPerLine = width,
                        .bitsPerPixel = bits,
                        .fileformat = KES_IP_FILEFORMAT_BMP};
    return image;
}

// Eight pixels by two lines, one byte each. The file is tagged as Group 4 in any case; the
// compression passed in goes to the properties alone, so the two can disagree. The strip's bytes
// are written as they are and need not be valid Group 4 data.
Image tiff(const ByteVector& strip, int32_t compression) {
    imaging::TiffWriter writer(1000);
    TIFFSetField(writer.handle(), TIFFTAG_IMAGEWIDTH, 8);
    TIFFSetField(writer.handle(), TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(writer.handle(), TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // libtiff wants a pointer to data that is not const, so it gets a temporary copy, which lives
    // until the call is over.
    TIFFWriteRawStrip(writer.handle(), 0, ByteVector(strip).data(), static_cast<tmsize_t>(strip.size()));
    const auto file = writer.finish();
    return {{file.data(), file.data() + file.size()},
            {.lines = 2, .bytesPerLine = 1, .fileformat = KES_IP_FILEFORMAT_TIFF, .compression = compression}};
}

TEST(Conversion, PacksADibWithItsWholePaletteAndWithoutTheGap) {
    // The palette of two colours takes bytes 1 to 8, the gap 9 to 11, and the two rows of four
    // bytes 12 to 19. The gap must be missing from the result.
    const ByteVector dib = bmp(1, 8 + 3).convert(TWSX_NATIVE);
    EXPECT_EQ(load<uint32_t>(dib, 0), 40U);
    EXPECT_EQ(ByteVector(dib.begin() + 40, dib.end()),
              (ByteVector{1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19}));
}

TEST(Conversion, GivesRowsFromTheTopWhicheverWayTheFileRuns) {
    // The file's second row is 9 to 16. As the file runs from the bottom up, that row comes first;
    // its pixel 9, 10, 11 turns into 11, 10, 9, and the padding 15, 16 is cleared.
    EXPECT_EQ(bmp(24, 0).convert(TWSX_MEMORY), (ByteVector{11, 10, 9, 14, 13, 12, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}));
    // With a negative height the rows are in the right order already, and just the colours are
    // turned.
    EXPECT_EQ(bmp(24, 0, -2).convert(TWSX_MEMORY), (ByteVector{3, 2, 1, 6, 5, 4, 0, 0, 11, 10, 9, 14, 13, 12, 0, 0}));
    // Rows of one bit have no colours to turn, so they pass unchanged, padding included.
    EXPECT_EQ(bmp(1, 8, -2).convert(TWSX_MEMORY), (ByteVector{9, 10, 11, 12, 13, 14, 15, 16}));
}

// Wide enough for the colours to be turned many pixels at a time, and for the rest of the row and its padding after.
TEST(Conversion, TurnsTheColoursOfWideRowsPixelByPixel) {
    // 16 pixels fill 48 bytes without padding, while 21 and 37 leave one byte of it. Even the
    // widest image has 224 bytes of rows, so no number occurs twice and a misplaced byte shows.
    for (const int32_t width : {16, 21, 37}) {
        const Image image = bmp(24, 0, 2, width);
        const auto stride = static_cast<size_t>(image.properties.bytesPerLine);
        ByteVector expected(2 * stride);
        for (size_t row = 0; row < 2; ++row) {
            const auto from = image.file.begin() + 54 + static_cast<ptrdiff_t>((1 - row) * stride);
            // Stops before the padding, which therefore stays zero in the expected bytes.
            for (size_t at = 0; at + 3 <= stride; at += 3) {
                expected[row * stride + at] = from[at + 2];
                expected[row * stride + at + 1] = from[at + 1];
                expected[row * stride + at + 2] = from[at];
            }
        }
        EXPECT_EQ(image.convert(TWSX_MEMORY), expected) << width;
    }
}

TEST(Conversion, HandsOutTheSameInPiecesThatCutRowsAndPixels) {
    const Image images[] = {bmp(24, 0), bmp(24, 0, -2), bmp(24, 0, 2, 21), bmp(8, 0), bmp(1, 8, -2)};
    for (const Image& image : images) {
        const ByteVector whole = image.convert(TWSX_MEMORY);
        // Each size below the whole is tried, so pieces start and end at different places inside
        // rows, pixels and padding.
        for (size_t piece = 1; piece < whole.size(); ++piece)
            EXPECT_EQ(image.convert(TWSX_MEMORY, piece), whole) << piece;
    }
    const ByteVector dib = bmp(1, 8 + 3).convert(TWSX_NATIVE);
    // 7 does not divide the 40 bytes of the header, so one piece spans header and palette, and the
    // next spans palette and rows.
    EXPECT_EQ(bmp(1, 8 + 3).convert(TWSX_NATIVE, 7), dib);
}

TEST(Conversion, CutsTheStripOutOfATiffFile) {
    const ByteVector strip{7, 8, 9};
    EXPECT_EQ(tiff(strip, 2).convert(TWSX_MEMORY), strip);
    const Image unknown = tiff(strip, 9);
    // With a compression that it does not know, the conversion looks for no strip and hands out
    // everything behind the 8 bytes of the TIFF header.
    EXPECT_EQ(unknown.convert(TWSX_MEMORY), ByteVector(unknown.file.begin() + 8, unknown.file.end()));
}

TEST(Conversion, RefusesAFileThatDoesNotHoldWhatItClaims) {
    struct Case {
        Image image;
        TW_UINT16 mechanism;
        // Makes one claim false on a copy of the image. It does nothing where the image must be
        // refused as it was built, such as 8-bit pixels with 8 bytes of palette where 256 colours
        // need 1024.
        std::function<void(Image&)> spoil;
    };
    // 70 bytes long: 54 of headers and two rows of 8. Moving the pixels from 54 to 55 is enough to
    // make them run past the end.
    const Image color = bmp(24, 0);
    const Image group4 = tiff({7, 8, 9}, KES_IP_COMPRESSION_GROUP4);
    // The large numbers are chosen to wrap round in 32 bits: 0x40000000 colours of 4 bytes come to
    // 0, and 0x20000001 lines of 8 bytes to 8. A size check has to notice that instead of passing
    // the small result. 1000 lines of one byte are simply more than the two bytes in the strip.
    const std::vector<Case> cases = {
        {color, TWSX_NATIVE, [](Image& image) { store(image.file, INFO_SIZE, 0xFFFFFFF8); }},
        {color, TWSX_NATIVE, [](Image& image) { store(image.file, INFO_SIZE, 12); }},
        {color, TWSX_NATIVE, [](Image& image) { store(image.file, COLORS_USED, 0x40000000); }},
        {color, TWSX_NATIVE, [](Image& image) { store(image.file, PIXELS_AT, 55); }},
        {color, TWSX_NATIVE, [](Image& image) { image.file.resize(20); }},
        {bmp(8, 8), TWSX_NATIVE, [](Image&) {}},
        {color, TWSX_MEMORY, [](Image& image) { image.properties.lines = 0x20000001; }},
        {color, TWSX_MEMORY, [](Image& image) { image.properties.bytesPerLine = 0; }},
        {group4, TWSX_NATIVE, [](Image&) {}},
        {group4, TWSX_MEMORY, [](Image& image) { image.file[4] = 0xFF; }},
        {tiff({7, 8}, 0), TWSX_MEMORY, [](Image& image) { image.properties.lines = 1000; }},
        {tiff({7, 8}, 0), TWSX_MEMORY, [](Image& image) { image.properties.bytesPerLine = -1; }},
    };
    for (const Case& row : cases) {
        Image image = row.image;
        row.spoil(image);
        // A failure names the row by its index in the table.
        EXPECT_THROW(image.convert(row.mechanism), std::runtime_error) << &row - cases.data();
    }
}

TEST(IccProfile, IsTakenFromAJpegFileOnlyWhole) {
    using namespace std::string_literals;
    // The length is stored high byte first and counts its own two bytes. As the high byte is fixed
    // at zero, a payload may have at most 253 bytes.
    const auto segment = [](char kind, const std::string& payload) {
        return "\xFF"s + kind + '\0' + static_cast<char>(payload.size() + 2) + payload;
    };
    const auto chunk = [&](char number, char count, const char* data) {
        // The s suffix keeps the null that ends the identifier; a plain literal would stop before
        // it. The chunk's number, counted from 1, and the total follow.
        return segment('\xE2', "ICC_PROFILE\0"s + number + count + data);
    };
    const std::string start = "\xFF\xD8" + segment('\xE0', "JFIF");
    // Starts the image data. A profile counts only if the segments lead up to this marker, so even
    // a complete one gives nothing in a file that ends earlier.
    const std::string scan = "\xFF\xDA";

    // The first row shows that chunks are joined across a foreign segment. In the others something
    // is missing: a chunk, the scan marker, the total behind the chunk number, or the start of the
    // file. The chunk with "abc" has 21 bytes and is cut to 20, so its length reaches into the
    // scan marker.
    const std::pair<std::string, std::string> cases[] = {
        {start + chunk(1, 2, "ab") + segment('\xFE', "note") + chunk(2, 2, "c") + scan, "abc"},
        {start + chunk(1, 2, "ab") + scan, ""},
        {start + chunk(2, 2, "c") + scan, ""},
        {start + chunk(1, 2, "ab"), ""},
        {start + segment('\xE2', "other") + chunk(1, 1, "a"), ""},
        {start + segment('\xE2', "ICC_PROFILE\0\1"s) + scan, ""},
        {start + chunk(1, 1, "abc").substr(0, 20), ""},
        {chunk(1, 1, "a"), ""},
    };
    for (const auto& [file, expected] : cases) {
        const ByteVector profile = findIccProfile(ByteVector(file.begin(), file.end()), KES_IP_FILEFORMAT_JPEG);
        EXPECT_EQ(std::string(profile.begin(), profile.end()), expected) << ::testing::PrintToString(file);
    }
}

} // namespace
} // namespace kestra::test
