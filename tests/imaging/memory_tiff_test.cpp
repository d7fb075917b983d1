/*
 * Writes a small grey TIFF with an embedded colour profile into memory, reads it back, and then
 * cuts the same file short to see that the reader gives nothing. Both tests start from grayFile
 * and compare with values that are the same at each call.
 */
#include "imaging/memory_tiff.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace kestra::test {
namespace {

using imaging::TiffReader;

constexpr uint32_t SIDE = 200;
const std::vector<uint8_t> PROFILE = {'a', 'c', 's', 'p', 1, 2, 3};

// The value wraps after 255, so the 40,000 bytes repeat 0 to 255, and data read from a shifted
// offset would not compare equal.
std::vector<uint8_t> pixels() {
    std::vector<uint8_t> bytes(SIDE * SIDE);
    std::iota(bytes.begin(), bytes.end(), uint8_t{});
    return bytes;
}

// The writer is told to expect far less than it gets.
platform::SharedBuffer grayFile() {
    imaging::TiffWriter writer(4);
    // With as many rows per strip as the image has, strip 0 holds the whole image.
    for (const uint32_t tag : {TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH, TIFFTAG_ROWSPERSTRIP})
        TIFFSetField(writer.handle(), tag, SIDE);
    TIFFSetField(writer.handle(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(writer.handle(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    // The arguments are variadic, so the size has to be cast to the 32-bit count that libtiff
    // reads here.
    TIFFSetField(writer.handle(), TIFFTAG_ICCPROFILE, static_cast<uint32_t>(PROFILE.size()), PROFILE.data());
    TIFFWriteEncodedStrip(writer.handle(), 0, pixels().data(), SIDE * SIDE);
    return writer.finish();
}

TEST(MemoryTiff, ReadsBackWhatWasWritten) {
    const auto file = grayFile();
    const TiffReader reader(file.bytes());
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader.firstStripByteCount(), SIDE * SIDE);
    EXPECT_TRUE(std::ranges::equal(file.bytes().subspan(reader.firstStripOffset().value(), SIDE * SIDE), pixels()));
    EXPECT_TRUE(std::ranges::equal(reader.iccProfile().value(), PROFILE));
}

TEST(MemoryTiff, GivesNothingForAFileWhoseDirectoryLiesPastItsEnd) {
    const auto file = grayFile();
    // The header of a TIFF has 8 bytes, so 7 cuts it short, and 40,000 bytes end within the pixels
    // that come after it.
    for (const size_t size : {size_t{0}, size_t{7}, size_t{SIDE * SIDE}}) {
        const TiffReader reader(file.bytes().first(size));
        EXPECT_FALSE(reader) << size;
        EXPECT_FALSE(reader.firstStripOffset() || reader.firstStripByteCount() || reader.iccProfile()) << size;
    }
}

} // namespace
} // namespace kestra::test
