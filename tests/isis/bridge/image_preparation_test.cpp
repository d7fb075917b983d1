/*
 * Checks how a scanned page becomes the pixels that a host gets, from a BMP file or from a TIFF
 * file with a single Group 4 strip. The simulator both encodes the BMP and renders the expected
 * rows, so the two can be compared byte by byte. prepareBmp works inside the file's own buffer and
 * returns a view of it, which is why the tests look at the address of the result and, after a
 * refusal, at the bytes of the file. For the strip, one small valid TIFF file is built by hand and
 * each case overwrites four bytes of it.
 */
#include "isis/bridge/pages/image_preparation.h"

#include "isis/bridge/tags/tag_table.h"
#include "simulator/pages/image_file.h"

#include <gmock/gmock.h>

namespace kestra::isis {
namespace {

using namespace testing;
using File = std::vector<uint8_t>;

// The file header takes 14 bytes, and the height stands 8 bytes into the info header, behind that
// header's size and the width.
constexpr size_t BMP_HEIGHT_AT = 22;

struct Bmp {
    explicit Bmp(uint32_t bits, simulator::PixelSize size = {61, 5})
        : page{.size = size, .bitsPerPixel = bits}, file(encodePage(page, {})),
          geometry{static_cast<int32_t>(size.width), static_cast<int32_t>(size.height),
                   static_cast<int32_t>(bytesPerLine(page, simulator::Encoding::Bmp))} {}

    simulator::Page page;
    File file;
    BmpGeometry geometry;
};

// Bit n moves to bit 7 - n, so 0xB0 becomes 0x0D.
uint8_t mirrored(uint8_t byte) {
    uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit)
        result |= (byte >> bit & 1) << (7 - bit);
    return result;
}

TEST(BmpPreparation, RowsArePackedFromTheTopInTheHostsFormat) {
    struct Case {
        uint32_t bits;
        PixelFormat format;
        bool inverted, mirrored, swapped;
    };
    // The fill order matters at one bit per pixel alone: the 8-bit case with the low bit first
    // expects its bytes unmirrored.
    const Case cases[] = {
        {1, {PIXELS_BLACK_IS_ZERO, FILL_HIGH_BIT_FIRST}, false, false, false},
        {1, {PIXELS_BLACK_IS_ZERO, FILL_LOW_BIT_FIRST}, false, true, false},
        {1, {PIXELS_WHITE_IS_ZERO, FILL_HIGH_BIT_FIRST}, true, false, false},
        {1, {PIXELS_WHITE_IS_ZERO, FILL_LOW_BIT_FIRST}, true, true, false},
        {8, {PIXELS_BLACK_IS_ZERO, FILL_LOW_BIT_FIRST}, false, false, false},
        {8, {PIXELS_WHITE_IS_ZERO, FILL_HIGH_BIT_FIRST}, true, false, false},
        {24, {PIXELS_RGB, FILL_HIGH_BIT_FIRST}, false, false, false},
        {24, {PIXELS_BGR, FILL_HIGH_BIT_FIRST}, false, false, true},
    };
    // The loop variable has to be a reference, because the trace finds the case's index by
    // subtracting addresses.
    for (const Case& c : cases) {
        // BMP rows are padded to four bytes. At one bit, 77 pixels take 10 bytes in a row of 12,
        // while 96 pixels fill their 12 bytes exactly. An odd number of lines leaves a middle row
        // that has no partner to change places with.
        for (const simulator::PixelSize size : {simulator::PixelSize{1, 1}, {77, 5}, {96, 4}, {2101, 6}}) {
            SCOPED_TRACE(Message() << &c - cases << ", width " << size.width);
            Bmp bmp(c.bits, size);
            File expected = renderPage(bmp.page);
            for (size_t at = 0; at < expected.size(); ++at) {
                // Red and blue change places once per pixel, at its first byte. This relies on
                // rendered rows without padding, or the triples would drift apart.
                if (c.swapped && at % 3 == 0)
                    std::swap(expected[at], expected[at + 2]);
                expected[at] = (c.mirrored ? mirrored(expected[at]) : expected[at]) ^ (c.inverted ? 0xFF : 0);
            }

            const auto page = prepareBmp(bmp.file, bmp.geometry, c.format);
            ASSERT_TRUE(page);
            EXPECT_TRUE(std::ranges::equal(*page, expected));
            // The 32-bit number at offset 10 says where the file's pixels begin. The page has to
            // start right there, in the same buffer.
            EXPECT_EQ(page->data(), &bmp.file[load<uint32_t>(bmp.file, 10)]);
        }
    }
}

TEST(BmpPreparation, ATopDownFileKeepsItsOrder) {
    Bmp bmp(8, {4, 3});
    // Four 8-bit pixels need no padding, so the last 12 bytes are the three rows. They are copied
    // first because the call may rewrite the buffer.
    const File rows(bmp.file.end() - 12, bmp.file.end());
    // A negative height marks a file whose first row is the top one. The header and the geometry
    // both get it, so that they agree.
    store<int32_t>(bmp.file, BMP_HEIGHT_AT, bmp.geometry.lines = -3);
    EXPECT_THAT(prepareBmp(bmp.file, bmp.geometry, {PIXELS_BLACK_IS_ZERO}), Optional(ElementsAreArray(rows)));
}

TEST(BmpPreparation, AMalformedFileIsRefusedUntouched) {
    using Damage = void (*)(Bmp&);
    // The default page is 61 pixels wide and takes 64 bytes per line at 8 bits, so 65 pixels no
    // longer fit into a line. INT32_MIN has no positive counterpart, and an offset of 0xFFFFFFF0
    // wraps around as soon as a size is added in 32 bits.
    const Damage cases[] = {
        [](Bmp& bmp) { bmp.file = encodePage(bmp.page, {simulator::Encoding::Tiff}); },
        [](Bmp& bmp) { bmp.file.pop_back(); },
        [](Bmp& bmp) { bmp.file.resize(20); },
        [](Bmp& bmp) { store<uint32_t>(bmp.file, 10, 0xFFFFFFF0); },
        [](Bmp& bmp) { store<uint16_t>(bmp.file, 28, 4); },
        [](Bmp& bmp) { bmp.geometry.lines = INT32_MIN; },
        [](Bmp& bmp) { bmp.geometry.bytesPerLine = -64; },
        [](Bmp& bmp) { bmp.geometry.pixelsPerLine = 65; },
        [](Bmp& bmp) {
            // 0x10000 lines of 0x10000 bytes make 2^32, which is 0 in 32 bits and would pass for a
            // size that fits.
            bmp.geometry = {1, 0x10000, 0x10000};
        },
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(&damage - cases);
        Bmp bmp(8);
        damage(bmp);
        const File before = bmp.file;
        EXPECT_FALSE(prepareBmp(bmp.file, bmp.geometry, {}));
        EXPECT_TRUE(bmp.file == before);
    }
}

// A header, four bytes of strip and one directory, whose entries are in the order of this enumeration.
enum Entry : size_t { WIDTH, LENGTH, BITS, COMPRESSION, OFFSET, ROWS, SIZE, LINK };
constexpr size_t STRIP_AT = 8;
constexpr size_t DIRECTORY_AT = 12;

// A directory starts with a two-byte count, and each entry has 12 bytes: the tag at 0, the type at
// 2, the count at 4 and the value at 8. The value of BITS is thus at 12 + 2 + 24 + 8 = 46.
constexpr size_t at(Entry entry, size_t field = 8) {
    return DIRECTORY_AT + 2 + entry * 12 + field;
}

File g4File() {
    const std::pair<Tag, uint32_t> entries[] = {
        {TAG_IMAGEWIDTH, 8},          {TAG_IMAGELENGTH, 2},  {TAG_BITSPERSAMPLE, 1},  {TAG_COMPRESSION, COMPRESSED_G4},
        {TAG_STRIPOFFSETS, STRIP_AT}, {TAG_ROWSPERSTRIP, 2}, {TAG_STRIPBYTECOUNTS, 4}};
    // LINK comes after the seven real entries, so it serves both as their count and, through at(),
    // as the place of the link to a next directory.
    File file = {'I', 'I', 42, 0, DIRECTORY_AT, 0, 0, 0, 1, 2, 3, 4, LINK, 0};
    file.resize(at(LINK, 4));
    for (size_t index = 0; index < LINK; ++index) {
        const auto entry = static_cast<Entry>(index);
        store(file, at(entry, 0), entries[index].first);
        // Type 3 is a 16-bit short and type 4 a 32-bit long.
        store<uint16_t>(file, at(entry, 2), entry == BITS ? 3 : 4);
        store<uint32_t>(file, at(entry, 4), 1);
        store(file, at(entry), entries[index].second);
    }
    return file;
}

TEST(G4Preparation, OnlyASingleStripInsideTheFileIsHandedOut) {
    struct Case {
        size_t offset;
        uint32_t value;
        bool accepted;
    };
    // The file has 102 bytes. A link to 101 leaves no room for a directory's two-byte count,
    // whereas a link back to the same directory does no harm. 0x0100FFFF raises the count to
    // 0xFFFF and keeps the first entry's tag, 0x0100, intact. One row per strip would make two
    // strips of the two lines. An offset of 0xFFFFFFFE plus the four bytes of the strip wraps
    // around to 2.
    const Case cases[] = {
        {at(LINK, 0), 0, true},
        {at(LINK, 0), DIRECTORY_AT, true},
        {at(LINK, 0), 0xFFFFFFFF, true},
        {at(BITS), 0xFFFF0001, true}, // the rest of a short's field
        {at(LINK, 0), at(LINK, 3), false},
        {4, at(SIZE), false},
        {DIRECTORY_AT, 0x0100FFFF, false},
        {at(WIDTH), 0, false},
        {at(BITS), 8, false},
        {at(COMPRESSION), UNCOMPRESSED, false},
        {at(ROWS), 1, false},
        {at(OFFSET, 4), 2, false},
        {at(OFFSET), 0xFFFFFFFE, false},
        {at(SIZE), 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        File file = g4File();
        store(file, c.offset, c.value);
        if (c.accepted)
            EXPECT_THAT(findG4Strip(file), Optional(ElementsAre(1, 2, 3, 4)));
        else
            EXPECT_FALSE(findG4Strip(file));
    }
}

} // namespace
} // namespace kestra::isis
