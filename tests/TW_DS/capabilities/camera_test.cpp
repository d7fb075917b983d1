// The capabilities that choose a camera, and those whose meaning depends on it.
#include "tests/TW_DS/capabilities/negotiation.h"

#include "platform/text.h"

namespace kestra::test {
namespace {

// The request took effect but moved another capability with it, as a compression does when the
// file format has to follow.
constexpr TwainResult FORMAT_CHANGED{TWRC_CHECKSTATUS, TWCC_CAPSEQERROR};

// The scanner's first profile scans both sides in colour.
const std::string NO_COLOR = "sides[*].enabledColor=0 ";
const std::string BITONAL = NO_COLOR + "sides[*].enabledBitonal=1 ";

class Cameras : public Negotiation {
protected:
    // Names a camera by its path. The requests after it address that camera and not the one
    // negotiated by side and pixel type.
    void changeDirectory(const char* name) {
        TW_FILESYSTEM request{};
        platform::copyText(request.InputName, name);
        EXPECT_EQ(host.send(DG_CONTROL, DAT_FILESYSTEM, MSG_CHANGEDIRECTORY, &request), OK);
    }
};

TEST_F(Cameras, ThePixelTypeLeavesOneKindOfStreamAndNarrowsWhatDependsOnIt) {
    given();
    set(ICAP_PIXELTYPE, TWPT_BW);
    expectSent(BITONAL);
    expectItems(ICAP_COMPRESSION, {TWCP_NONE, TWCP_GROUP4});
    expectItems(ICAP_BITDEPTH, {1});

    set(CAP_CAMERASIDE, TWCS_BOTTOM);
    set(ICAP_PIXELTYPE, TWPT_GRAY);
    // The pixel type clears the old stream on both sides but switches gray on for the back alone,
    // which leaves the front without a stream.
    expectSent("sides[*].enabledBitonal=0 sides[1].enabledGray=1");
    expectItems(ICAP_COMPRESSION, {TWCP_NONE, TWCP_JPEG});
    set(ICAP_BITDEPTH, 24, BAD_VALUE);
    EXPECT_EQ(host.get(ICAP_BITDEPTH, MSG_RESET).items, Items{8});
}

TEST_F(Cameras, AStreamOfBothSidesDecidesThePixelTypeBeforeAStreamOfOne) {
    // The masks add 1 for colour, 2 for gray and 4 for bitonal. A stream on for both sides
    // decides; failing that, colour goes before gray and gray before bitonal. In the third case
    // front 5 and back 4 share bitonal, so black and white beats the front's colour.
    const struct {
        std::string streams;
        TW_UINT16 pixelType;
        int front, back;
    } cases[] = {
        {"sides[1].enabledColor=0 sides[1].enabledGray=1", TWPT_RGB, 1, 2},
        {"sides[1].enabledColor=0 sides[*].enabledGray=1", TWPT_GRAY, 3, 2},
        {"sides[1].enabledColor=0 sides[*].enabledBitonal=1", TWPT_BW, 5, 4},
        {NO_COLOR + "sides[0].enabledBitonal=1 sides[1].enabledGray=1", TWPT_GRAY, 4, 2},
        {NO_COLOR, TWPT_BW, 0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.streams);
        given(each.streams);
        expectCurrent(ICAP_PIXELTYPE, each.pixelType);
        expectCurrent(KESCAP_F_ENABLE, each.front);
        expectCurrent(KESCAP_R_ENABLE, each.back);
    }
    expectUnreadable(ICAP_JPEGPIXELTYPE, NOT_NOW);
}

TEST_F(Cameras, TheLastStreamCannotBeSwitchedOff) {
    // The front may not go to 0 although the back still scans in colour. A bare 8 belongs to no
    // stream and so counts as 0.
    given();
    set(KESCAP_F_ENABLE, 0, BAD_VALUE);
    set(KESCAP_F_ENABLE, 8, BAD_VALUE);
    set(CAP_CAMERAENABLED, false, BAD_VALUE);
    set(CAP_CAMERASIDE, TWCS_BOTTOM);
    set(CAP_CAMERAENABLED, false);
    expectCurrent(CAP_CAMERAENABLED, false);
    expectSent("sides[1].enabledColor=0");

    set(ICAP_PIXELTYPE, TWPT_RGB);
    set(CAP_CAMERAENABLED, false, NOT_NOW);
    // The pixel type took the front's colour away, so the back holds the last stream and must keep
    // it.
    expectSent("sides[0].enabledColor=0 sides[1].enabledColor=1");

    set(KESCAP_F_ENABLE, 0x0E);
    set(KESCAP_R_ENABLE, 0);
    // 0x0E is 8 + 4 + 2: bitonal and gray come on, the 8 is ignored. With streams on the front,
    // the back may go to 0.
    expectSent(NO_COLOR + "sides[0].enabledGray=1 sides[0].enabledBitonal=1");
}

TEST_F(Cameras, DuplexFollowsTheBack) {
    given("sides[1].enabledColor=0 sides[1].enabledStreamControl=1");
    set(CAP_DUPLEXENABLED, true);
    expectSent("");
    set(CAP_DUPLEXENABLED, false);
    expectCurrent(CAP_DUPLEXENABLED, false);
    expectSent("sides[1].enabledStreamControl=0");
    set(CAP_DUPLEXENABLED, true);
    expectSent("sides[1].enabledColor=1");

    // A pixel type undoes simplex, unless duplex has been told to move the camera side.
    set(CAP_DUPLEXENABLED, false);
    set(ICAP_PIXELTYPE, TWPT_RGB);
    expectSent("");

    // With this option, switching duplex off also moves the camera side to the top, so the pixel
    // types after it address the front alone and the back stays off.
    open("DuplexEnabledControlsCameraSide=on");
    set(CAP_DUPLEXENABLED, false);
    set(ICAP_PIXELTYPE, TWPT_RGB);
    set(ICAP_JPEGPIXELTYPE, TWPT_GRAY);
    expectCurrent(CAP_CAMERASIDE, TWCS_TOP);
    expectSent(NO_COLOR + "sides[0].enabledGray=1");
}

TEST_F(Cameras, TheStoredPixelTypeAddressesTheCameraAndOnlyGetMovesIt) {
    given("sides[*].bitonal.disableDynamic=0");
    EXPECT_EQ(host.support(ICAP_THRESHOLD), 0U);
    set(ICAP_PIXELTYPE, TWPT_BW);
    set(KESCAP_F_ENABLE, 5);
    set(KESCAP_R_ENABLE, 5);
    // 5 is colour plus bitonal, so the live pixel type is RGB. Reading it as the current value
    // stores nothing: the stored type is still black and white, which keeps the threshold
    // supported.
    expectCurrent(ICAP_PIXELTYPE, TWPT_RGB);
    EXPECT_NE(host.support(ICAP_THRESHOLD), 0U);

    set(ICAP_THRESHOLD, 99, NOT_NOW);
    set(CAP_CAMERASIDE, TWCS_BOTTOM);
    set(ICAP_BITDEPTHREDUCTION, TWBR_THRESHOLD);
    set(ICAP_THRESHOLD, 99);
    // This was refused while the dynamic threshold was on. TWBR_THRESHOLD switched that off for
    // the back, and the threshold goes into the same side's brightness.
    expectCurrent(ICAP_THRESHOLD, 99);
    expectSent("sides[*].enabledBitonal=1 sides[1].bitonal.disableDynamic=1 sides[1].bitonal.brightness=99");
    set(ICAP_BITDEPTHREDUCTION, 0x8000);
    expectCurrent(ICAP_BITDEPTHREDUCTION, TWBR_DYNAMICTHRESHOLD);

    // A full get does store the live type, RGB, and so takes the threshold out of reach.
    host.get(ICAP_PIXELTYPE);
    expectUnreadable(ICAP_THRESHOLD, NOT_NOW);
    set(ICAP_BITDEPTHREDUCTION, TWBR_THRESHOLD, NOT_NOW);
    expectSent("sides[1].bitonal.disableDynamic=0");
}

TEST_F(Cameras, ACameraOfTheFileSystemOverridesTheNegotiatedOne) {
    given("sides[*].enabledGray=1 sides[*].gray.compression=0");
    set(CAP_CAMERASIDE, TWCS_BOTTOM);
    // The path overrides the bottom side, so the settings land in the front's gray stream. Here
    // JPEG does not bring its file format along, as it would for a negotiated camera, but waits
    // until JFIF has been set.
    changeDirectory("/camera_gray_top");
    set(ICAP_COMPRESSION, TWCP_JPEG, NOT_NOW);
    set(ICAP_IMAGEFILEFORMAT, TWFF_JFIF);
    set(ICAP_COMPRESSION, TWCP_JPEG);
    set(ICAP_JPEGQUALITY, 33);
    expectSent("sides[0].gray.compression=1 sides[0].gray.jpegQuality=33");

    changeDirectory("/camera_color_both");
    set(CAP_CAMERAENABLED, false);
    changeDirectory("/camera_gray_both");
    set(CAP_CAMERAENABLED, false, NOT_NOW);
    expectSent(NO_COLOR);
}

TEST_F(Cameras, ACompressionMovesTheFileFormatWithIt) {
    // JPEG moves the format to JFIF and Group 4 to TIFF. No compression leaves TIFF alone, sent as
    // 3, but turns JFIF into BMP, sent as 0.
    const struct {
        TW_UINT16 pixelType, format, compression;
        TwainResult result;
        TW_UINT16 formatAfterwards;
        std::string sent;
    } cases[] = {
        {TWPT_RGB, TWFF_TIFF, TWCP_JPEG, FORMAT_CHANGED, TWFF_JFIF, "sides[*].color.compression=1"},
        {TWPT_RGB, TWFF_JFIF, TWCP_JPEG, OK, TWFF_JFIF, "sides[*].color.compression=1"},
        {TWPT_RGB, TWFF_JFIF, TWCP_NONE, FORMAT_CHANGED, TWFF_BMP, "sides[*].color.compression=0"},
        {TWPT_RGB, TWFF_TIFF, TWCP_NONE, OK, TWFF_TIFF, "sides[*].color.compression=3"},
        {TWPT_GRAY, TWFF_BMP, TWCP_JPEG, FORMAT_CHANGED, TWFF_JFIF,
         NO_COLOR + "sides[*].enabledGray=1 sides[*].gray.compression=1"},
        {TWPT_BW, TWFF_BMP, TWCP_GROUP4, FORMAT_CHANGED, TWFF_TIFF, BITONAL + "sides[*].bitonal.compression=1"},
        {TWPT_BW, TWFF_TIFF, TWCP_GROUP4, OK, TWFF_TIFF, BITONAL + "sides[*].bitonal.compression=1"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.sent);
        given("sides[*].color.compression=2 sides[*].gray.compression=2 sides[*].bitonal.compression=2");
        set(ICAP_PIXELTYPE, each.pixelType);
        set(ICAP_IMAGEFILEFORMAT, each.format);
        set(ICAP_COMPRESSION, each.compression, each.result);
        expectCurrent(ICAP_COMPRESSION, each.compression);
        expectCurrent(ICAP_IMAGEFILEFORMAT, each.formatAfterwards);
        expectSent(each.sent);
    }

    given("sides[*].color.compression=2");
    expectCurrent(ICAP_COMPRESSION, TWCP_NONE);
    // With TIFF as the only format, JPEG cannot move it to JFIF as in the first case, so it is
    // refused and nothing is sent.
    constrain(ICAP_IMAGEFILEFORMAT, Container::enumeration(TWTY_UINT16, {TWFF_TIFF}, 0, 0));
    expectUnreadable(ICAP_COMPRESSION, NOT_NOW);
    set(ICAP_COMPRESSION, TWCP_JPEG, NOT_NOW);
    expectSent("");
}

TEST_F(Cameras, Group4BringsBlackAndWhiteBack) {
    given("sides[*].bitonal.compression=0");
    set(ICAP_PIXELTYPE, TWPT_BW);
    set(KESCAP_F_ENABLE, 1);
    set(KESCAP_R_ENABLE, 1);
    // The masks of 1 have put both sides back to colour, and this get stores RGB. Group 4 is for
    // bitonal images only, so setting it has to switch the streams as well as the format.
    host.get(ICAP_PIXELTYPE);

    set(ICAP_COMPRESSION, TWCP_GROUP4, FORMAT_CHANGED);
    expectCurrent(ICAP_COMPRESSION, TWCP_GROUP4);
    expectSent(BITONAL + "sides[*].bitonal.compression=1");
}

TEST_F(Cameras, ALiveCompressionThatIsNotOnOfferLeavesTheStoredOneAlone) {
    given(BITONAL + "sides[*].bitonal.compression=1");
    set(ICAP_IMAGEFILEFORMAT, TWFF_TIFF);
    host.get(ICAP_PIXELTYPE);
    // The index 2 lies just past the two items, because the live compression is not one of them.
    EXPECT_EQ(host.get(ICAP_COMPRESSION), Container::enumeration(TWTY_UINT16, {TWCP_NONE, TWCP_JPEG}, 2, 0));
    expectCurrent(ICAP_JPEGQUALITY, 100);
    expectCurrent(ICAP_BITDEPTH, 24);
}

TEST_F(Cameras, JpegSettingsNeedJpegUnlessTheyAreReset) {
    given("sides[*].color.jpegQuality=10 sides[*].color.subSampling=3");
    set(ICAP_JPEGQUALITY, 20, NOT_NOW);
    set(ICAP_JPEGSUBSAMPLING, TWJS_420, NOT_NOW);
    expectCurrent(ICAP_JPEGSUBSAMPLING, TWJS_422);
    EXPECT_EQ(host.support(ICAP_JPEGSUBSAMPLING), 0U);
    // A reset works without JPEG. The answer reads 100, but the setting goes to 75, which is
    // TWJQ_MEDIUM below.
    EXPECT_EQ(host.get(ICAP_JPEGQUALITY, MSG_RESET).items, Items{100});
    expectSent("sides[*].color.jpegQuality=75");

    set(CAP_CAMERASIDE, TWCS_TOP);
    set(ICAP_COMPRESSION, TWCP_JPEG, FORMAT_CHANGED);
    EXPECT_NE(host.support(ICAP_JPEGSUBSAMPLING), 0U);
    set(ICAP_JPEGQUALITY, TWJQ_UNKNOWN, BAD_VALUE);
    for (const auto& [name, quality] : {std::pair(TWJQ_LOW, 50), {TWJQ_MEDIUM, 75}, {TWJQ_HIGH, 100}}) {
        set(ICAP_JPEGQUALITY, name);
        expectCurrent(ICAP_JPEGQUALITY, quality);
    }
    set(ICAP_JPEGSUBSAMPLING, TWJS_420);
    expectSent("sides[0].color.compression=1 sides[0].color.jpegQuality=100 sides[0].color.subSampling=2");

    set(ICAP_JPEGPIXELTYPE, TWPT_GRAY);
    set(ICAP_JPEGSUBSAMPLING, TWJS_422, NOT_NOW);
    set(ICAP_JPEGQUALITY, 20);
    // Gray has no colour to subsample, so just the quality is taken, and it goes to the gray
    // stream.
    expectSent(NO_COLOR + "sides[0].enabledGray=1 sides[0].gray.jpegQuality=20");
    set(KESCAP_R_ENABLE, 4);
    EXPECT_EQ(host.support(ICAP_JPEGPIXELTYPE), 0U);
}

TEST_F(Cameras, AStreamsResolutionIsAtMostTheScanResolution) {
    given("resolution.resMode=7");
    expectCurrent(ICAP_YRESOLUTION, 300);
    set(KESCAP_F_B_RESOLUTION, 400, NOT_NOW);
    set(KESCAP_F_B_RESOLUTION, 240);
    set(KESCAP_R_C_RESOLUTION, 75);
    set(KESCAP_R_G_RESOLUTION, 200);
    expectSent("sides[0].bitonal.resolution=8 sides[1].color.resolution=6 sides[1].gray.resolution=1");

    set(KESCAP_F_B_RESOLUTION, 300);
    set(ICAP_XRESOLUTION, 600);
    // 300 was the full scan resolution when it was set and goes out as 5, as a reset does. Such a
    // stream follows the scan resolution, here up to 600.
    expectCurrent(KESCAP_F_B_RESOLUTION, 600);
    EXPECT_EQ(host.reset(KESCAP_R_G_RESOLUTION), OK);
    expectSent("resolution.resMode=4 sides[0].bitonal.resolution=5 sides[1].gray.resolution=5");
}

TEST_F(Cameras, AnIccProfileIsEmbeddedOnlyWhereTheScannerHasOne) {
    given("sides[*].color.attachIccProfile=1");
    set(ICAP_PIXELTYPE, TWPT_RGB);
    expectItems(ICAP_ICCPROFILE, {TWIC_NONE});
    expectSent("sides[*].color.attachIccProfile=0");

    firmware.setIccProfile(KES_IP_SIDE_BACK, {1, 2, 3});
    given("sides[0].color.attachIccProfile=1");
    set(ICAP_PIXELTYPE, TWPT_RGB);
    expectCurrent(ICAP_ICCPROFILE, TWIC_EMBED);
    // Only the back has a profile, so the flag moves there although the settings had it on the
    // front.
    expectSent("sides[0].color.attachIccProfile=0 sides[1].color.attachIccProfile=1");
    set(ICAP_ICCPROFILE, TWIC_NONE);
    expectSent("sides[1].color.attachIccProfile=0");

    set(ICAP_ICCPROFILE, TWIC_EMBED);
    set(ICAP_PIXELTYPE, TWPT_GRAY);
    EXPECT_EQ(host.get(ICAP_ICCPROFILE), Container::enumeration(TWTY_UINT16, {TWIC_NONE}, 0, 0));
    expectSent(NO_COLOR + "sides[*].enabledGray=1 sides[1].color.attachIccProfile=1");
}

TEST_F(Cameras, AReaderIsSwitchedForOneSideWithoutTouchingTheOther) {
    // From front, back, both and neither.
    const struct {
        TW_UINT16 side;
        bool on;
        // Indexed by the value before. Switching the top on turns back (1) into both (2) and
        // neither (3) into front (0); switching it off turns both into back and front into
        // neither.
        int afterwards[4];
    } cases[] = {
        {TWCS_TOP, true, {0, 2, 2, 0}},     {TWCS_TOP, false, {3, 1, 1, 3}}, {TWCS_BOTTOM, true, {2, 1, 2, 1}},
        {TWCS_BOTTOM, false, {0, 3, 0, 3}}, {TWCS_BOTH, true, {2, 2, 2, 2}}, {TWCS_BOTH, false, {3, 3, 3, 3}},
    };
    given();
    for (const auto& each : cases) {
        set(CAP_CAMERASIDE, each.side);
        for (int before = 0; before < 4; ++before) {
            set(KESCAP_BARCODE_SIDE, before);
            set(ICAP_BARCODEDETECTIONENABLED, each.on);
            expectCurrent(ICAP_BARCODEDETECTIONENABLED, each.on);
            expectCurrent(KESCAP_BARCODE_SIDE, each.afterwards[before]);
        }
    }
    set(ICAP_PATCHCODEDETECTIONENABLED, true);
    set(CAP_CAMERASIDE, TWCS_TOP);
    set(ICAP_PATCHCODEDETECTIONENABLED, false);
    // The loop ends with barcodes at neither, 3, and the side at both. Patch codes therefore come
    // on for both sides, and taking the top away leaves the back, 1.
    expectSent("scanner.barcodeReadon=3 scanner.readon=1");
}

TEST_F(Cameras, BlankPagesAreLeftToTheScannerOrJudgedBySize) {
    given("sides[0].enabledBlankPageDetection=1");
    expectCurrent(ICAP_AUTODISCARDBLANKPAGES, TWBP_AUTO);
    set(CAP_CAMERASIDE, TWCS_BOTTOM);
    expectCurrent(ICAP_AUTODISCARDBLANKPAGES, TWBP_DISABLE);
    set(ICAP_AUTODISCARDBLANKPAGES, TWBP_AUTO);
    set(CAP_CAMERASIDE, TWCS_TOP);
    set(ICAP_AUTODISCARDBLANKPAGES, 1000000);
    expectCurrent(ICAP_AUTODISCARDBLANKPAGES, 1000000);
    expectSent("sides[0].enabledBlankPageDetection=0 sides[1].enabledBlankPageDetection=1");

    set(KESCAP_R_BPD_DEL_THRESHOLD, 51, BAD_VALUE);
    set(KESCAP_R_BPD_DEL_THRESHOLD, 50);
    expectSent("sides[1].blankPageDetection.deleteThres=50");

    // Only the back of the sheet is large enough.
    firmware.loadPaper(1);
    ASSERT_EQ(host.enable(), OK);
    host.awaitNotification(MSG_XFERREADY);
    EXPECT_EQ(host.transferMemory(65536).result.code, TWRC_XFERDONE);
    EXPECT_EQ(host.endTransfer(), 0);
    // The scanner sent both sides, yet one transfer left nothing pending: the other image was
    // dropped after it had arrived.
    EXPECT_EQ(firmware.status().imagesSent, 2U);
}

TEST_F(Cameras, ColorDetectionTakesThePlaceOfASidesStreams) {
    const auto criteria = [](const std::string& value) {
        return " sides[0].streamControl.backgroundColored=" + value + " sides[0].streamControl.anyColor=" + value +
               " sides[0].streamControl.unsafeBinarization=" + value;
    };
    given("sides[*].enabledGray=1 sides[*].streamControl.defaultStream=1" + criteria("2"));
    set(CAP_CAMERASIDE, TWCS_TOP);
    set(ICAP_AUTOMATICCOLORENABLED, true);
    expectSent("sides[0].enabledColor=0 sides[0].enabledGray=0 sides[0].enabledStreamControl=1 "
               "sides[0].streamControl.defaultStream=3" +
               criteria("1"));
    set(ICAP_AUTOMATICCOLORENABLED, false);
    // Gray was on before the detection as well, but switching it off brings back colour alone.
    expectSent("sides[0].enabledColor=1 sides[0].enabledStreamControl=0 sides[0].streamControl.defaultStream=0" +
               criteria("0"));

    set(KESCAP_R_CD_ENABLE, true);
    // Switching detection on leaves the back's default stream at the 1 given above. It counts as
    // automatic once that is 3, which the next request brings about.
    expectCurrent(KESCAP_R_CD_AUTOMATIC_ACTIVE, false);
    expectSent("sides[1].enabledColor=0 sides[1].enabledGray=0 sides[1].enabledStreamControl=1");
    set(KESCAP_R_CD_AUTOMATIC_ACTIVE, true);
    set(KESCAP_R_CD_UNAPPR_IMAGE, 1);
    expectCurrent(KESCAP_R_CD_UNAPPR_IMAGE, 1);
    expectSent("sides[1].streamControl.defaultStream=3 sides[1].streamControl.imageNotUsed=2");

    expectCurrent(ICAP_AUTOMATICCOLORENABLED, false);
    set(CAP_CAMERASIDE, TWCS_BOTH);
    // The front's detection is still off, but over both sides the back's is enough.
    expectCurrent(ICAP_AUTOMATICCOLORENABLED, true);
}

} // namespace
} // namespace kestra::test
