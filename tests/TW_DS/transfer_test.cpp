/*
 * Scans pages with a simulated scanner and checks that their images reach the application intact
 * by native, memory and memory-file transfer. Apart from the estimate at the end, a test opens the
 * source, sets capabilities, starts a scan and pulls images through the host; the firmware then
 * hands over what it sent, for comparison. The helpers undo what a mechanism adds, such as row
 * padding or the bottom-up order of a DIB, so that one rendering of the page can serve as the
 * expected value. Some tests make a request fail first and then fetch the same image, which has to
 * survive the failure.
 */
#include "imaging/memory_tiff.h"
#include "platform/memory.h"
#include "simulator/pages/page.h"
#include "tests/TW_DS/source_fixture.h"

#include <gmock/gmock.h>

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ByteVector = std::vector<uint8_t>;
using simulator::Page;
using simulator::SentImage;

constexpr TwainResult DONE{TWRC_XFERDONE};
// The same value that DAT_SETUPMEMXFER must report as MinBufSize; one byte less is refused.
constexpr TW_UINT32 SMALLEST_BUFFER = 32768;

// The pixels of rows that are `stride` bytes apart, without their padding.
ByteVector pixelsOf(Bytes rows, size_t stride, const Page& page, bool bottomUp = false) {
    ByteVector pixels;
    EXPECT_EQ(rows.size(), stride * page.size.height);
    for (size_t y = 0; y < rows.size() / stride; ++y) {
        // The padding is dropped by taking rowSize() bytes of every stride. Bottom-up, a page of 7
        // rows is read from row 6 down to row 0.
        const Bytes row = rows.subspan(stride * (bottomUp ? page.size.height - 1 - y : y), page.rowSize());
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
}

// Brings a DIB into the form that renderPage yields. Width and height stand at offsets 4 and 8 of
// the 40-byte header, and the rows are stored from the bottom up.
ByteVector pixelsOfDib(Bytes dib, const Page& page) {
    EXPECT_EQ(load<uint32_t>(dib, 4), page.size.width);
    EXPECT_EQ(load<uint32_t>(dib, 8), page.size.height);
    // A palette has four bytes per colour: 8 bytes for 1 bit per pixel, 1024 for 8 bits, and none
    // for 24 bits.
    const size_t palette = page.bitsPerPixel == 24 ? 0 : size_t{4} << page.bitsPerPixel;
    ByteVector pixels = pixelsOf(dib.subspan(40 + palette), roundUp(page.rowSize(), 4), page, true);
    // 24-bit DIB pixels are stored blue first, so the outer two bytes of each are exchanged to get
    // RGB.
    for (size_t at = 0; page.bitsPerPixel == 24 && at < pixels.size(); at += 3)
        std::swap(pixels[at], pixels[at + 2]);
    return pixels;
}

// Reads strip 0 as it is stored, without decompressing it, so that Group 4 data can be compared
// byte for byte.
ByteVector stripOf(const ByteVector& file) {
    const imaging::TiffReader tiff(file);
    ByteVector strip(static_cast<size_t>(TIFFRawStripSize(tiff.handle(), 0)));
    TIFFReadRawStrip(tiff.handle(), 0, strip.data(), static_cast<tmsize_t>(strip.size()));
    return strip;
}

class Transfer : public SourceFixture {
protected:
    // One combination to be negotiated. A row that names only mechanism and pixel type asks for
    // uncompressed BMP.
    struct Format {
        TW_UINT16 mechanism;
        TW_UINT16 pixelType;
        TW_UINT16 file = TWFF_BMP;
        TW_UINT16 compression = TWCP_NONE;
    };

    // Sets all four capabilities each time, defaults included, so that nothing of the previous
    // format carries over while the source stays open.
    void choose(const Format& format) {
        set(ICAP_XFERMECH, format.mechanism);
        set(ICAP_PIXELTYPE, format.pixelType);
        set(ICAP_IMAGEFILEFORMAT, format.file);
        set(ICAP_COMPRESSION, format.compression);
    }

    TransferredImage transfer(TW_UINT16 mechanism) {
        // Native transfer hands over the image in one go; the other two fill buffers of the
        // smallest size, which makes larger images arrive in pieces.
        if (mechanism == TWSX_NATIVE)
            return host.transferNative();
        return host.transferMemory(SMALLEST_BUFFER, mechanism == TWSX_MEMORY ? DAT_IMAGEMEMXFER : DAT_IMAGEMEMFILEXFER);
    }

    // The order of the branches matters: a JPEG comes as the whole file even by memory transfer,
    // so it has to be sorted out before the file format is looked at.
    static void expectContent(const Format& format, const TransferredImage& got, const SentImage& sent) {
        ByteVector pixels = renderPage(sent.page);
        if (format.mechanism == TWSX_NATIVE) {
            EXPECT_EQ(pixelsOfDib(got.bytes, sent.page), pixels);
        } else if (format.mechanism == TWSX_MEMFILE || format.compression == TWCP_JPEG) {
            EXPECT_EQ(got.bytes, sent.file);
        } else if (format.file == TWFF_TIFF) {
            // By memory transfer a TIFF loses its container: what arrives is the content of its
            // strip, still compressed if it was.
            EXPECT_EQ(got.bytes, stripOf(sent.file));
        } else {
            // The source chooses the distance between rows, so it is taken from the first buffer
            // instead of being computed here.
            EXPECT_EQ(pixelsOf(got.bytes, got.buffers[0].BytesPerRow, sent.page), pixels);
        }
    }
};

TEST_F(Transfer, DeliversEveryFormatByEveryMechanismWithinOneOpen) {
    const Format formats[] = {
        {TWSX_NATIVE, TWPT_RGB},
        {TWSX_NATIVE, TWPT_GRAY},
        {TWSX_NATIVE, TWPT_BW},
        {TWSX_MEMORY, TWPT_RGB},
        {TWSX_MEMORY, TWPT_GRAY},
        {TWSX_MEMORY, TWPT_BW},
        {TWSX_MEMORY, TWPT_RGB, TWFF_TIFF},
        {TWSX_MEMORY, TWPT_BW, TWFF_TIFF},
        {TWSX_MEMORY, TWPT_BW, TWFF_TIFF, TWCP_GROUP4},
        {TWSX_MEMORY, TWPT_GRAY, TWFF_JFIF, TWCP_JPEG},
        {TWSX_MEMORY, TWPT_RGB, TWFF_JFIF, TWCP_JPEG},
        {TWSX_MEMFILE, TWPT_RGB, TWFF_JFIF, TWCP_JPEG},
        {TWSX_MEMFILE, TWPT_BW, TWFF_TIFF, TWCP_GROUP4},
        {TWSX_MEMFILE, TWPT_GRAY},
    };
    open();
    // Raised before each use, so the fourteen formats get widths 61 to 74. In RGB, 61 pixels are
    // 183 bytes, which a DIB pads to 184.
    uint32_t width = 60;
    for (const Format& format : formats) {
        SCOPED_TRACE(&format - formats);
        // Every amount of padding, and an odd number of rows.
        firmware.setPageSize({{++width, 7}});
        choose(format);
        startScan(1);
        std::vector<TransferredImage> images;
        // One sheet gives a front and a back. The loop ends when no transfer is pending any more.
        do {
            TW_IMAGEINFO info{};
            ASSERT_EQ(image(DAT_IMAGEINFO, &info), success());
            EXPECT_EQ(std::tuple(+info.ImageWidth, +info.ImageLength, info.PixelType, info.Compression, info.Planar),
                      std::tuple(int(width), 7, format.pixelType, format.compression, format.compression == TWCP_JPEG));
            images.push_back(transfer(format.mechanism));
            ASSERT_EQ(images.back().result, DONE);
        } while (host.endTransfer() != 0);
        ASSERT_EQ(host.disable(), success());

        const std::vector<SentImage> sent = firmware.takeSentImages();
        // Asserted rather than expected, since the lines below index both vectors.
        ASSERT_EQ(images.size(), 2U);
        ASSERT_EQ(sent.size(), 2U);
        expectContent(format, images[0], sent[0]);
        expectContent(format, images[1], sent[1]);
    }
}

TEST_F(Transfer, HandsOutRowsInStripsAndFilesInPieces) {
    open();
    firmware.setPageSize({{1000, 33}});
    choose({TWSX_MEMORY, TWPT_RGB});
    startScan(1);
    TW_SETUPMEMXFER setup{};
    ASSERT_EQ(control(DAT_SETUPMEMXFER, MSG_GET, &setup), success());
    // A row is 1000 * 3 = 3000 bytes, so the preferred size of 99000 is the whole page of 33 rows.
    EXPECT_EQ(std::tuple(+setup.MinBufSize, +setup.MaxBufSize, +setup.Preferred),
              std::tuple(32768U, 134217728U, 99000U));

    const TransferredImage rows = transfer(TWSX_MEMORY);
    std::vector<std::array<TW_UINT32, 3>> strips;
    for (const TW_IMAGEMEMXFER& buffer : rows.buffers)
        strips.push_back({buffer.YOffset, buffer.Rows, buffer.BytesWritten});
    using Strip = std::array<TW_UINT32, 3>;
    // Only whole rows are handed out: 32768 / 3000 gives 10 rows or 30000 bytes per buffer, and
    // the last 3 rows make up the rest.
    EXPECT_THAT(strips,
                ElementsAre(Strip{0, 10, 30000}, Strip{10, 10, 30000}, Strip{20, 10, 30000}, Strip{30, 3, 9000}));
    EXPECT_EQ(rows.bytes, renderPage(firmware.takeSentImages().at(0).page));
    ASSERT_EQ(host.disable(), success());

    set(ICAP_XFERMECH, TWSX_MEMFILE);
    // Drops what is left over from the first scan, so that at(0) below is the front of the second.
    firmware.takeSentImages();
    startScan(1);
    const TransferredImage file = transfer(TWSX_MEMFILE);
    // The pixels alone take 99000 bytes, more than the 98304 that three buffers hold, so a fourth
    // is needed.
    ASSERT_EQ(file.buffers.size(), 4U);
    EXPECT_EQ(+file.buffers[2].BytesWritten, SMALLEST_BUFFER);
    // A piece of a file is not a strip of rows, so Rows gives the height of the whole image.
    EXPECT_EQ(+file.buffers[2].Rows, 33U);
    EXPECT_EQ(file.bytes, firmware.takeSentImages().at(0).file);
}

// Only in 32 bits is the address space short enough for a second copy to matter.
#if UINTPTR_MAX == UINT32_MAX
TEST_F(Transfer, HoldsOneCopyOfAHugePage) {
    constexpr uint32_t WIDTH = 10'000;
    constexpr uint32_t HEIGHT = 20'000;
    open();
    firmware.setPageSize({{WIDTH, HEIGHT}});
    choose({TWSX_MEMORY, TWPT_GRAY});
    set(CAP_DUPLEXENABLED, false);
    const uint64_t before = platform::availableVirtualMemory();
    startScan(1);
    // One copy takes 200,000,000 bytes and the limit is 300,000,000, so a second full copy would
    // exceed it. Polled, because the memory in use may settle only after a while.
    EXPECT_TRUE(eventually([&] { return before - platform::availableVirtualMemory() < WIDTH * HEIGHT / 2 * 3; }));

    const Page page = firmware.takeSentImages().at(0).page;
    ByteVector buffer(100 * WIDTH);
    ByteVector row(WIDTH);
    TW_IMAGEMEMXFER strip{.Memory = {TWMF_APPOWNS | TWMF_POINTER, 100 * WIDTH, buffer.data()}};
    TwainResult result;
    // Relies on a default TwainResult being equal to success(). The same record is passed again
    // each time, and the source moves YOffset on.
    while (result == success()) {
        result = image(DAT_IMAGEMEMXFER, &strip);
        renderRow(page, strip.YOffset, row);
        // Compares just the first row of each strip, which is enough to notice a wrong offset.
        ASSERT_TRUE(std::equal(row.begin(), row.end(), buffer.begin())) << +strip.YOffset;
    }
    EXPECT_EQ(result, DONE);
    EXPECT_EQ(strip.YOffset + strip.Rows, HEIGHT);
}
#endif

// A row is 11000 * 3 = 33000 bytes, just over the smallest buffer. The first refusal is for a
// buffer below the minimum, the second for one that is large enough by that rule but cannot hold a
// row.
TEST_F(Transfer, RefusesWhatCannotWorkAndKeepsTheImage) {
    open();
    firmware.setPageSize({{11000, 2}});
    choose({TWSX_MEMORY, TWPT_RGB});
    startScan(1);

    EXPECT_EQ(host.transferMemory(SMALLEST_BUFFER - 1).result, failure(TWCC_BADVALUE));
    EXPECT_EQ(host.transferMemory(SMALLEST_BUFFER).result, failure(TWCC_BADVALUE)) << "less than one row";
    // Memory transfer was negotiated, so the other mechanisms are out of sequence.
    EXPECT_EQ(transfer(TWSX_NATIVE).result, failure(TWCC_SEQERROR));
    EXPECT_EQ(transfer(TWSX_MEMFILE).result, failure(TWCC_SEQERROR));
    EXPECT_EQ(image(DAT_IMAGEFILEXFER, nullptr), failure(TWCC_SEQERROR));
    EXPECT_EQ(host.endTransfer(), -1) << "an image that was not touched stays";

    // The buffer as a handle: first one that cannot be locked.
    constexpr TW_UINT32 SIZE = 70000;
    const TW_HANDLE buffer = host.memory().make(ByteVector(SIZE, 0xEE));
    TW_IMAGEMEMXFER record{.Memory = {TWMF_APPOWNS | TWMF_HANDLE, SIZE, buffer}};
    // Fails a single lock; the same request then succeeds with the same record and buffer.
    host.memory().failLock();
    EXPECT_EQ(image(DAT_IMAGEMEMXFER, &record), failure(TWCC_LOWMEMORY));
    EXPECT_EQ(image(DAT_IMAGEMEMXFER, &record), DONE);
    ByteVector expected = renderPage(firmware.takeSentImages().at(0).page);
    // The two rows fill 66000 of the 70000 bytes. resize appends zeros, so the source must have
    // cleared the remaining 4000, which held 0xEE.
    expected.resize(SIZE);
    EXPECT_EQ(host.memory().take(buffer), expected);
}

// First the allocation fails, then the lock. Neither may use up the image, so the third attempt
// must still get the first one sent.
TEST_F(Transfer, SurvivesAManagerWithoutMemory) {
    open();
    startScan(1);
    host.memory().failAllocation();
    EXPECT_EQ(host.transferNative().result, failure(TWCC_LOWMEMORY));
    host.memory().failLock();
    EXPECT_EQ(host.transferNative().result, failure(TWCC_LOWMEMORY));

    const TransferredImage again = host.transferNative();
    ASSERT_EQ(again.result, DONE);
    // For a native transfer expectContent looks at the mechanism alone, so the pixel type may stay
    // unset.
    expectContent({TWSX_NATIVE}, again, firmware.takeSentImages().at(0));
}

TEST_F(Transfer, LendsTheColourProfileOfTheImage) {
    // More than one JPEG segment holds.
    ByteVector profile(70000);
    // A period of 251 does not divide 256 or 65536, so a piece put back at an offset wrong by such
    // an amount would show.
    for (size_t at = 0; at < profile.size(); ++at)
        profile[at] = static_cast<uint8_t>(at % 251);
    firmware.setIccProfile(KES_IP_SIDE_FRONT, profile);
    open();

    for (const Format format :
         {Format{TWSX_MEMORY, TWPT_RGB, TWFF_JFIF, TWCP_JPEG}, {TWSX_MEMFILE, TWPT_RGB, TWFF_TIFF}}) {
        SCOPED_TRACE(format.file);
        choose(format);
        set(ICAP_ICCPROFILE, TWIC_EMBED);
        startScan(1);
        TW_MEMORY front{};
        ASSERT_EQ(image(DAT_ICCPROFILE, &front), success());
        // The source keeps ownership: the test only reads through the pointer and must not free
        // it.
        EXPECT_EQ(+front.Flags, TW_UINT32{TWMF_DSOWNS | TWMF_POINTER});
        const auto* bytes = static_cast<const uint8_t*>(front.TheMem);
        EXPECT_EQ(ByteVector(bytes, bytes + front.Length), profile);

        ASSERT_EQ(transfer(format.mechanism).result, DONE);
        ASSERT_EQ(host.endTransfer(), -1);
        // The 7 is a marker. Without a profile the request succeeds all the same and leaves the
        // record as it was.
        TW_MEMORY back{.Length = 7};
        ASSERT_EQ(image(DAT_ICCPROFILE, &back), success());
        EXPECT_EQ(+back.Length, 7U) << "the back has no profile";
        ASSERT_EQ(host.disable(), success());
    }
}

TEST_F(Transfer, EstimatesTheImageBeforeThereIsOne) {
    open();
    set(ICAP_PIXELTYPE, TWPT_GRAY);
    set(ICAP_XRESOLUTION, 300);
    set(ICAP_SUPPORTEDSIZES, TWSS_A4);
    TW_IMAGEINFO info;
    // Filled with a pattern so that a field the source forgets to write cannot pass for zero.
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(image(DAT_IMAGEINFO, &info), success());
    // At 300 dots per inch, 3600 pixels are 12 inches and 3510 are 11.7 inches.
    EXPECT_EQ(std::tuple(info.YResolution.Whole, +info.ImageWidth, +info.ImageLength), std::tuple(300, 3600, 3510));
    EXPECT_EQ(std::tuple(info.PixelType, info.BitsPerPixel, info.SamplesPerPixel, info.Planar),
              std::tuple(TWPT_GRAY, 8, 1, 1));
    EXPECT_THAT(info.BitsPerSample, ElementsAre(8, 0, 0, 0, 0, 0, 0, 0));
}

} // namespace
} // namespace kestra::test
