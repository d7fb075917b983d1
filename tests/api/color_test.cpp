/*
 * Checks the conversion of RGB scans from the profile embedded in their TIFF file to numbered
 * target colour spaces. makeTiff() builds the source from pixels(), and referencePixels() converts
 * the same pixels with Little CMS and a published profile, so that the expected values do not come
 * from the code under test. ROWS describes the pixels on both paths. The refusal test starts from
 * a file that converts and then spoils the layout, the tags or the strips.
 */
#include "api/images/icc_conversion.h"
#include "api/images/lcms_handles.h"
#include "imaging/memory_tiff.h"
#include "tests/api/api_test.h"
#include "tests/support/data_objects.h"

namespace kestra::test {
namespace {

using api::ConvertImageIcc;
using api::IccProfile;
using imaging::TiffReader;

// Large enough for several bands. The rows are padded, as a scanner may have them.
constexpr api::RowLayout ROWS{301, 320, 904};

std::vector<uint8_t> pixels() {
    // A row of 301 pixels takes 903 bytes and is padded to 904, so 320 rows make 289,280 bytes.
    auto bytes = pattern(ROWS.bytesPerLine * ROWS.lines);
    // Next to black, a pure power curve magnifies the last digit of a profile's primaries.
    for (uint8_t& byte : bytes)
        byte = std::max<uint8_t>(byte, 48);
    return bytes;
}

// `change` runs after the usual tags are set and before the pixels are written, so it can replace
// or remove a tag, or write a strip of its own.
platform::SharedBuffer makeTiff(const std::function<void(TIFF*)>& change = {}) {
    imaging::TiffWriter writer(0);
    TIFF* tiff = writer.handle();
    const auto profile = referenceProfile("SMPTE-C-RGB");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, ROWS.pixelsPerLine);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, ROWS.lines);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, ROWS.lines / 2);
    // The size is cast because TIFFSetField is variadic: libtiff reads a 32-bit count here, and no
    // conversion would take place on the way.
    TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile.size()), profile.data());
    if (change)
        change(tiff);

    auto bytes = pixels();
    const size_t half = bytes.size() / 2;
    for (const uint32_t strip : {0, 1}) {
        // A strip that `change` has already written keeps its content. If that was strip 1, strip
        // 0 now lands behind it in the file.
        if (TIFFGetStrileByteCount(tiff, strip) == 0)
            TIFFWriteRawStrip(tiff, strip, bytes.data() + strip * half, static_cast<tmsize_t>(half));
    }
    return writer.finish();
}

IccProfile open(Bytes profile) {
    return IccProfile(cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
}

std::vector<uint8_t> referencePixels(const std::string& target) {
    // Both profiles are closed at the end of this statement. Little CMS allows that, as a finished
    // transform no longer needs them.
    const api::IccTransform transform(cmsCreateTransform(open(referenceProfile("SMPTE-C-RGB")).get(), TYPE_RGB_8,
                                                         open(referenceProfile(target)).get(), TYPE_RGB_8,
                                                         INTENT_ABSOLUTE_COLORIMETRIC, 0));
    const auto input = pixels();
    std::vector<uint8_t> output(input.size());
    // The transform counts pixels and knows nothing of padding, so it runs once per row. The
    // padding byte of each output row stays 0.
    for (size_t at = 0; at < input.size(); at += ROWS.bytesPerLine)
        cmsDoTransform(transform.get(), &input[at], &output[at], ROWS.pixelsPerLine);
    return output;
}

TEST(Color, AgreesWithThePublishedProfiles) {
    const std::tuple<int, const char*, std::string> targets[] = {
        {1, "sRGB", "sRGB IEC61966-2.1"}, {2, "AdobeRGB1998", "Adobe RGB (1998)"}, {3, "WideGamutRGB", "WideGamut"},
        {4, "ECI-RGBv2", "eciRGB v2"},    {5, "ProPhotoRGB", "ProPhoto RGB"},      {7, "sRGB", "sRGB IEC61966-2.1"},
    };
    const auto source = makeTiff();
    for (const auto& [target, reference, description] : targets) {
        SCOPED_TRACE(target);
        // The second setting decides whether the result carries the target's profile: it is read
        // back below, and with false in the next test it has to be missing.
        const auto file = ConvertImageIcc(source.bytes(), ROWS, {EnumIccTarget{target}, true});
        const TiffReader tiff(file.bytes());
        const auto expected = referencePixels(reference);
        // The two source strips of 144,640 bytes each have to come back as a single one, with the
        // rows still padded to 904 bytes.
        ASSERT_EQ(tiff.firstStripByteCount(), expected.size());

        int worst = 0;
        // The padding is compared too. It is at least 48 in the source and 0 in the reference, so
        // a converter that copied it would fail.
        for (size_t at = 0, start = *tiff.firstStripOffset(); at < expected.size(); ++at)
            worst = std::max(worst, std::abs(file.data()[start + at] - expected[at]));
        EXPECT_LE(worst, 1);

        char text[64] = {};
        cmsGetProfileInfoASCII(open(tiff.iccProfile().value()).get(), cmsInfoDescription, "en", "US", text,
                               sizeof text);
        EXPECT_EQ(text, description);
    }
}

TEST(Color, KeepsTheTagsButNotTheCamerasProfile) {
    const auto source = makeTiff([](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 240.0);
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, 3, 9);
        TIFFSetField(tiff, TIFFTAG_MAKE, "Kestra");
        TIFFSetField(tiff, TIFFTAG_FAXRECVTIME, 77);
    });
    const auto file = ConvertImageIcc(source.bytes(), ROWS, {EnumIccTarget::SRGB, false});
    const TiffReader tiff(file.bytes());
    ASSERT_TRUE(tiff);
    EXPECT_FALSE(tiff.iccProfile());

    // None of these starting values is an expected one, so a tag that got lost shows up in the
    // comparison.
    float resolution = 0;
    uint16_t page = 0, pages = 0;
    const char* make = "";
    uint32_t time = 0;
    TIFFGetField(tiff.handle(), TIFFTAG_YRESOLUTION, &resolution);
    TIFFGetField(tiff.handle(), TIFFTAG_PAGENUMBER, &page, &pages);
    TIFFGetField(tiff.handle(), TIFFTAG_MAKE, &make);
    TIFFGetField(tiff.handle(), TIFFTAG_FAXRECVTIME, &time);
    EXPECT_THAT(std::tuple(resolution, page, pages, std::string(make), time),
                testing::FieldsAre(240, 3, 9, "Kestra", 77));
}

TEST(Color, IsLeftAloneUnlessTheFileIsWhatItsBlockSays) {
    const auto converts = [](Bytes file, const api::RowLayout& rows = ROWS) {
        return static_cast<bool>(ConvertImageIcc(file, rows, {EnumIccTarget::SRGB, false}));
    };
    const auto sound = makeTiff();
    // The unspoiled file has to convert, or the refusals below would prove nothing.
    ASSERT_TRUE(converts(sound.bytes()));
    EXPECT_FALSE(converts(sound.bytes().first(sound.size() / 2)));
    // In turn: a negative line count, rows shorter than the 903 bytes they need, more data than
    // the file holds, a width other than the tag's 301, and a width whose threefold wraps.
    // 0x55555556 * 3 is 0x100000002, which is 2 in 32 bits and would seem to fit into 904.
    for (const api::RowLayout rows :
         {api::RowLayout{301, -320, 904}, {301, 320, 902}, {301, 320, 9040}, {300, 320, 904}, {0x55555556, 320, 904}})
        EXPECT_FALSE(converts(sound.bytes(), rows))
            << rows.pixelsPerLine << " " << rows.lines << " " << rows.bytesPerLine;

    // The first five alter just the tags, so the file contradicts its own pixel data or lacks a
    // usable profile. The last one writes strip 1 first, with a single row.
    void (*const changes[])(TIFF*) = {
        [](TIFF* tiff) { TIFFUnsetField(tiff, TIFFTAG_ICCPROFILE); },
        [](TIFF* tiff) { TIFFSetField(tiff, TIFFTAG_ICCPROFILE, 200, pattern(200).data()); },
        [](TIFF* tiff) { TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS); },
        [](TIFF* tiff) { TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CIELAB); },
        [](TIFF* tiff) { TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 4); },
        [](TIFF* tiff) { TIFFWriteRawStrip(tiff, 1, pixels().data(), ROWS.bytesPerLine); }, // the strips change places
    };
    // The pointer difference prints the index of the change that was wrongly accepted.
    for (const auto& change : changes)
        EXPECT_FALSE(converts(makeTiff(change).bytes())) << &change - changes;
}

} // namespace
} // namespace kestra::test
