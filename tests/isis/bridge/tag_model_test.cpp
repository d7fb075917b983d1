// The tags, and how they map to the profile, without a scanner.
#include "isis/bridge/tags/tag_model.h"

#include "isis/bridge/tags/endorser_mapping.h"
#include "isis/bridge/tags/profile_mapping.h"
#include "profile/conversion/defaults.h"
#include "profile/profile_data.h"
#include "tests/isis/bridge/shell_stand_in.h"

#include <gmock/gmock.h>

namespace kestra::isis {
namespace {

using namespace testing;

// Holds the tags and a profile side by side. A test sets tags and calls write(), or changes the
// profile and calls read(), and then looks at the other side. Changes to settings that shape the
// defaults have to come before start().
class Tags : public Test {
protected:
    // As at the driver's start, with the settings as they are now.
    void start() {
        // The resolution is fixed after the defaults and before TagDefaults, which takes the tags'
        // default values from this profile. read() then fills in the current values.
        setProfileDefaults(profile);
        profile.resolution.resMode = EnumResolution::DPI_200;
        TagDefaults(tags, profile, context);
        read();
    }

    void read() { profileToTags(tags, profile, context); }
    void write() { tagsToProfile(tags, profile, context); }

    // The pairs are applied from left to right, so a TAG_WINDOW decides what the pairs behind it
    // apply to. Positive numbers are windows of the front, negative ones of the back, and 0 stands
    // for both sides.
    void set(std::initializer_list<std::pair<Tag, int32_t>> values) {
        for (const auto& [tag, value] : values)
            ASSERT_EQ(tags.SetTagLong(tag, 0, value), Status()) << tag;
    }

    std::vector<int32_t> choices(Tag tag) const {
        uint16_t count = 0;
        EXPECT_EQ(tags.ChoiceCount(tag, count), Status());
        std::vector<int32_t> values(count);
        for (Item item = 0; item < count; ++item)
            EXPECT_EQ(tags.ChoiceGetLong(tag, item, values[item]), Status());
        return values;
    }

    // The value, or else minus the error number, or a number that is answered positive.
    int32_t choice(Tag tag, Item item) const {
        int32_t value = 0;
        const Status status = tags.ChoiceGetLong(tag, item, value);
        // An empty status is success. Another one may be an error or just a note, and the sign
        // keeps the two apart: the same number comes back negative in one test and positive in
        // another.
        return !status ? value : status.failed() ? -status.errorNumber() : status.word();
    }

    std::array<int32_t, 4> area() const {
        return {tags.selected(TAG_XPOSITION), tags.selected(TAG_YPOSITION), tags.selected(TAG_IMAGEWIDTH),
                tags.selected(TAG_IMAGELENGTH)};
    }

    // One letter for each window, capitals for the front and small letters for the back: B is
    // bitonal, G grey and C colour.
    std::string order() const { return tags.windows.WindowTableToOrder(); }

    // The order of the members counts: the context takes the shell's block, and settings and tags
    // refer to the context.
    ShellStandIn shell;
    Context context{shell.block};
    Settings& settings = context.settings;
    TagModel tags{context};
    ProfileData profile;
};

TEST_F(Tags, TheDepthOfAWindowExchangesStreamsAndValuesFollowTheirStream) {
    start();
    set({{TAG_WINDOW, 1}, {TAG_COMPRESSION, COMPRESSED_G4}, {TAG_XRESOLUTION, 300}, {TAG_CONTRAST, 77}});
    EXPECT_THAT(choices(TAG_BITSPERSAMPLE), ElementsAre(1, 8));

    set({{TAG_WINDOW, 2}});
    // Window 2 starts as the grey stream. One bit is not among its choices, because window 1 has
    // the bitonal stream, but setting it is still allowed and makes the two windows exchange their
    // streams.
    EXPECT_THAT(choices(TAG_BITSPERSAMPLE), ElementsAre(8));
    EXPECT_THAT(choices(TAG_SAMPLESPERPIXEL), ElementsAre(1, 3));
    EXPECT_EQ(choice(TAG_BITSPERSAMPLE, 2), ISIS_TAG_NOT_FOUND);

    set({{TAG_BITSPERSAMPLE, 1}});
    EXPECT_EQ(order(), "GBCbgc");
    // Window 2 is the bitonal stream now and shows the compression and the resolution that were
    // set while it was window 1.
    EXPECT_EQ(tags.selected(TAG_COMPRESSION), COMPRESSED_G4);
    EXPECT_THAT(choices(TAG_YRESOLUTION), ElementsAre(300));

    // The back has the front's compression, but its own resolution and contrast.
    set({{TAG_WINDOW, -1}});
    EXPECT_EQ(tags.selected(TAG_COMPRESSION), COMPRESSED_G4);
    EXPECT_EQ(tags.selected(TAG_XRESOLUTION), 200);
    EXPECT_NE(tags.selected(TAG_CONTRAST), 77);

    set({{TAG_WINDOW, 0}, {TAG_SAMPLESPERPIXEL, 3}, {TAG_BRIGHTNESS, -2}, {TAG_DETECTPAGESIZE, 1}, {TAG_WINDOW, -2}});
    // Window 0 asks both sides for colour first. On the front G and C change places, so GBC
    // becomes CBG, and on the back bgc becomes cgb. Window -2 is then the back's grey stream,
    // which has one sample per pixel.
    EXPECT_EQ(order(), "CBGcgb");
    EXPECT_THAT(choices(TAG_SAMPLESPERPIXEL), ElementsAre(1));
    EXPECT_EQ(tags.selected(TAG_BRIGHTNESS), settings.brightnessDark);
    EXPECT_EQ(tags.selected(TAG_AUTODESKEW), 1);
}

TEST_F(Tags, ColourDetectionLeavesOneWindowAndEveryStream) {
    start();
    set({{TAG_WINDOW_COUNT_FRONT, 3}, {TAG_WINDOW, 2}, {TAG_SAMPLESPERPIXEL, 3}, {TAG_DETECTPAGETYPE, 1}});
    EXPECT_EQ(order(), "BCGbcg");
    EXPECT_THAT(choices(TAG_WINDOW_COUNT_FRONT), ElementsAre(1));
    EXPECT_THAT(choices(TAG_WINDOW_COUNT_BACK), ElementsAre(1, 2, 3));

    write();
    EXPECT_TRUE(profile.sides[FRONT_SIDE].enabledStreamControl);
    EXPECT_TRUE(isConsistent(profile));
    // The number in the profile says how many of the three images are left out, counted from the
    // other end: 0 gives one image and 2 gives all three. With all three there is nothing to
    // detect, so the tag goes off.
    for (const auto& [notUsed, images] : {std::pair{0, 1}, {1, 2}, {2, 3}}) {
        profile.sides[FRONT_SIDE].streamControl.imageNotUsed = EnumImageNotUsed{notUsed};
        read();
        EXPECT_EQ(ExpectedImageCount(profile), images);
        EXPECT_EQ(tags(TAG_DETECTPAGETYPE, FRONT_SIDE), notUsed != 2);
    }
}

TEST_F(Tags, AProfilesOrderAndSwitchesBecomeWindows) {
    struct Case {
        const char* order;
        bool color, gray, bitonal;
        const char* windows;
    };
    // A stream that is switched off must not stand before one that is on. In CGB without colour, B
    // takes the place of C, which gives BGC and not GBC. The sides are sorted out on their own, so
    // CcGgBb becomes CGBcgb. A side that names a stream twice, or an order that makes no sense,
    // gets BGC.
    const Case cases[] = {
        {"CGBcgb", false, false, true, "BGCcgb"}, {"CGBcgb", false, true, true, "BGCcgb"},
        {"CcGgBb", true, true, true, "CGBcgb"},   {"gbcGCB", true, false, true, "BCGgbc"},
        {"CCCbcg", true, true, true, "BGCbcg"},   {"undefined", true, true, true, "BGCbgc"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // The windows of the case before would otherwise influence how this order is read.
        tags.windows = {};
        profile.interfacing.ifImageOrder = c.order;
        ProfileSide& front = profile.sides[FRONT_SIDE];
        std::tie(front.enabledColor, front.enabledGray, front.enabledBitonal) = std::tie(c.color, c.gray, c.bitonal);
        read();
        EXPECT_EQ(order(), c.windows);
        EXPECT_EQ(tags(TAG_WINDOW_COUNT_FRONT), c.color + c.gray + c.bitonal);

        // Writing the tags back must leave the front as it was, so reading a profile does not
        // change it in passing.
        const ProfileSide before = front;
        write();
        EXPECT_TRUE(front == before);
    }
}

TEST_F(Tags, OnlyValuesThatWouldDoHarmAreRefused) {
    start();
    // Each of these would select something that does not exist or would give a resolution or a
    // number of windows that nothing can be done with.
    const std::pair<Tag, int32_t> refused[] = {
        {TAG_PAGESIZE, 16},         {TAG_PAGESIZE, -1},
        {TAG_PROFILES, 0},          {TAG_DITHER, 3},
        {TAG_ENDORSER_INDEX, 2},    {TAG_ENDORSER_COUNTER_INDEX, 4},
        {TAG_WINDOW_COUNT_BACK, 7}, {TAG_WINDOW_COUNT_FRONT, 0},
        {TAG_XRESOLUTION, 0},       {TAG_YRESOLUTION, 0},
    };
    for (const auto& [tag, value] : refused)
        EXPECT_EQ(tags.SetTagLong(tag, 0, value), Status::error(ISIS_BAD_PARAMETER)) << tag;

    // Whatever else is taken must do no harm.
    settings.enableSnipping = 1;
    for (const int32_t value : {INT32_MIN, -4, INT32_MAX}) {
        // The user's page gets the same extreme size, so the areas are computed from it as well.
        tags.userFormat = {value, value};
        set({{TAG_PAGESIZE, PAGE_SIZE_USER}});
        int32_t tag = 0;
        // The list of tags ends where GetTagLong gives an error. The answers of the calls inside
        // are ignored, since the point is that no value leads to an overflow or a bad index.
        for (Item index = 0; !tags.GetTagLong(TAG_ALLTAGS, index, tag); ++index) {
            tags.SetTagLong(static_cast<Tag>(tag), 0, value);
            choice(static_cast<Tag>(tag), ITEM_HIGH);
        }
        write();
        // Numbers outside the enumerations go in on the profile's side too, where a file or a
        // scanner could bring them.
        profile.paper.formatSelection = EnumPaperFormat{value};
        profile.paper.backOrientation = EnumRotations{value};
        profile.resolution.resMode = EnumResolution{value};
        read();
        EXPECT_EQ(tags(TAG_PAGESIZE), PAGE_SIZE_USER);
    }
}

TEST_F(Tags, RangesAndListsAnswerTheirBounds) {
    settings.scanTimeout = INT32_MAX;
    settings.multiStreamWinMax = 2;
    start();
    // The longest time is cut to 3000.
    EXPECT_EQ(tags(TAG_MAXTIME), 3000);
    EXPECT_THAT(choices(TAG_WINDOW), ElementsAre(-2, -1, 0, 1, 2));
    EXPECT_THAT(choices(TAG_ENDORSER_INCSTART), SizeIs(1));
    // Five windows have the items 0 to 4, so item 5 is an error.
    EXPECT_EQ(choice(TAG_WINDOW, 5), -ISIS_TAG_NOT_FOUND);
    EXPECT_EQ(choice(TAG_IMAGEWIDTH, ITEM_STEP), 4);
    EXPECT_EQ(choice(TAG_XRESOLUTION, ITEM_LOW), 75);
    EXPECT_EQ(choice(TAG_XRESOLUTION, ITEM_HIGH), 600);
    // Resolutions are a list with bounds but without a step, unlike the image width.
    EXPECT_EQ(choice(TAG_XRESOLUTION, ITEM_STEP), -ISIS_TAG_NOT_FOUND);
    EXPECT_EQ(choice(TAG_LASTPAGE_IA2, ITEM_HIGH), INT32_MAX);
    EXPECT_EQ(tags.at(TAG_CONTRAST, BACK_SIDE).defaultValue, profile.sides[BACK_SIDE].bitonal.contrast);
}

TEST_F(Tags, TheSettingsGiveTheDefaults) {
    settings = {.scanTimeout = 0,
                .manualfeedDef = 2,
                .manualfeedTimeout = 500,
                .forwardEndorserEveryPage = 1,
                .feederDazurada = 1};
    start();
    // The tags hold values read from the profile so far. The reset brings out the defaults that
    // the settings have given them.
    tags.ResetTagToDefault(TAG_ALLTAGS);
    EXPECT_THAT(choices(TAG_MAXTIME), ElementsAre(0));
    EXPECT_THAT(choices(TAG_FEEDER), ElementsAre(0x2C0005));
    // The timeout of 500 is cut to 120, and one of the feeder's settings also switches on the
    // patch code tags.
    const std::pair<Tag, int32_t> defaults[] = {
        {TAG_MAXTIME, 0},         {TAG_MANUALFEED, 2},
        {TAG_MANUALTIMEOUT, 120}, {TAG_FORWARD_ENDORSER_EVERY_IMAGE, 1},
        {TAG_PATCH_ENABLE, 1},    {TAG_BAR_RETURNSPATCH, 1},
    };
    for (const auto& [tag, value] : defaults)
        EXPECT_EQ(tags(tag), value) << tag;

    // A length from 12 to 95 is reported as it was set. 11 is too small and 96 too large, and both
    // give 95.
    for (const auto& [setting, shown] : {std::pair{11, 95}, {12, 12}, {96, 95}}) {
        settings.reportedTagTableLength = setting;
        int32_t count = 0;
        ASSERT_EQ(tags.GetTagLength(TAG_ALLTAGS, count), Status());
        EXPECT_EQ(count, shown) << setting;
    }
}

TEST_F(Tags, TheDefaultPageSizeIsTheSettingsIfThereIsSuchAPage) {
    for (const auto& [setting, page] : {std::pair{5, 5}, {16, 2}, {-7, 2}, {-1, 11}}) {
        // start() is not used, because it would put the default format in place of legal. With -1
        // the profile's own format counts, which the tag shows as 11. The 16 and the -7 name no
        // page and give 2.
        setProfileDefaults(profile);
        profile.paper.formatSelection = EnumPaperFormat::US_LEGAL;
        settings.defaultPageSize = setting;
        TagDefaults(tags, profile, context);
        read();
        EXPECT_EQ(tags(TAG_PAGESIZE), page) << setting;
    }
}

TEST_F(Tags, TheAreaFollowsPageSizeOrientationAndResolution) {
    start();
    set({{TAG_IMAGEWIDTH, 1000}});
    // 210 by 297 mm are 1653.5 by 2338.6 dots at 200 dpi. Rounded up to the step of four, that
    // makes 1656 by 2340.
    EXPECT_THAT(area(), ElementsAre(0, 0, 1656, 2340)) << "without snipping it is fixed";

    set({{TAG_DATAORIENTATION, LANDSCAPE}});
    EXPECT_THAT(area(), ElementsAre(0, 0, 2340, 1656));
    set({{TAG_SCANORIENTATION, 2}, {TAG_WINDOW, -1}});
    // A quarter turn of the sheet on top of landscape exchanges the sides a second time. The turn
    // was set for both sides, so the back shows it too.
    EXPECT_THAT(area(), ElementsAre(0, 0, 1656, 2340));

    set({{TAG_WINDOW, 0}, {TAG_DATAORIENTATION, PORTRAIT}, {TAG_PAGESIZE, 1}});
    // This page fits in upright or upside down but not sideways, so the orientation of 2 set above
    // has become 1.
    EXPECT_THAT(choices(TAG_SCANORIENTATION), ElementsAre(1, 3));
    EXPECT_EQ(tags.selected(TAG_SCANORIENTATION), 1);

    set({{TAG_PAGESIZE, PAGE_SIZE_MAXIMUM}, {TAG_XRESOLUTION, 600}});
    // The width is 12.5 inches both times, 7500 dots at 600 dpi and 2500 at 200. The length is
    // limited by the resolution: 5104 dots are about 8.5 inches, while 15332 dots at 200 dpi are
    // more than 76.
    EXPECT_THAT(area(), ElementsAre(0, 0, 7500, 5104));
    tags.ResetTagToDefault(TAG_XRESOLUTION);
    EXPECT_THAT(area(), ElementsAre(0, 0, 2500, 15332));
}

TEST_F(Tags, ASectionStaysOnThePageAndComesBackFromTheProfile) {
    settings.enableSnipping = 1;
    start();
    set({{TAG_WINDOW, 1}, {TAG_XRESOLUTION, 300}, {TAG_XPOSITION, 600}, {TAG_YPOSITION, 900}, {TAG_IMAGELENGTH, 3000}});
    set({{TAG_IMAGEWIDTH, 100}});
    // At 300 dpi the page has 2480 by 3508 dots. A length of 3000 from 900 on would leave it, so
    // the top moves up to 508. The width of 100 is not taken; 1880 is what remains to the right of
    // 600.
    EXPECT_THAT(area(), ElementsAre(600, 508, 1880, 3000));
    EXPECT_EQ(choice(TAG_IMAGEWIDTH, ITEM_HIGH), 1880);

    write();
    const ProfileStreamBitonal& stream = profile.sides[FRONT_SIDE].bitonal;
    // The profile counts in tenths of a millimetre: 600 dots at 300 dpi are 2 inches, which is
    // 508, and 3000 dots are 2540.
    EXPECT_THAT((std::array{stream.imageSectionLeft, stream.imageSectionTop, stream.imageSectionWidth,
                            stream.imageSectionHeight}),
                ElementsAre(508, 430, 1592, 2540));
    EXPECT_TRUE(stream.enableSnipping);
    EXPECT_FALSE(profile.sides[FRONT_SIDE].gray.enableSnipping);

    set({{TAG_XRESOLUTION, 100}});
    // The resolution comes back first as 300, and the section with it. Rounding must not shift it:
    // 430 tenths are 507.9 dots, which is 508 again.
    read();
    EXPECT_THAT(area(), ElementsAre(600, 508, 1880, 3000));
    EXPECT_EQ(choice(TAG_IMAGEWIDTH, ITEM_HIGH), 1880);
}

TEST_F(Tags, EachStreamIsScannedAtItsOwnResolution) {
    using enum EnumStreamResolution;
    struct Case {
        int32_t first, others;
        EnumResolution global;
        EnumStreamResolution firstCode, othersCode;
    };
    // The scanner has one resolution for the whole scan, and a stream can be reduced from it. The
    // higher of the two is taken, and a stream that equals it gets the code for the scan's own.
    // For 75 and 240 the scan runs at 300, so both are reduced.
    const Case cases[] = {
        {150, 200, EnumResolution::DPI_200, DPI_150, SCAN_RESOLUTION},
        {600, 400, EnumResolution::DPI_600, SCAN_RESOLUTION, DPI_400},
        {75, 240, EnumResolution::DPI_300, DPI_75, DPI_240},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        set({{TAG_WINDOW, 0}, {TAG_XRESOLUTION, c.others}, {TAG_WINDOW, 1}, {TAG_XRESOLUTION, c.first}});
        write();
        EXPECT_EQ(profile.resolution.resMode, c.global);
        EXPECT_EQ(profile.sides[FRONT_SIDE].bitonal.resolution, c.firstCode);
        EXPECT_EQ(profile.sides[BACK_SIDE].color.resolution, c.othersCode);
        read();
        EXPECT_EQ(tags.selected(TAG_YRESOLUTION), c.first);
    }
}

TEST_F(Tags, OrientationsSurviveTheProfile) {
    // One row for each data orientation, with the front's orientations 1 to 4 across. Landscape
    // turns each input by a quarter.
    constexpr int32_t INPUTS[2][4] = {{0, 3, 2, 1}, {1, 0, 3, 2}};
    start();
    for (const int32_t data : {PORTRAIT, LANDSCAPE}) {
        // The number holds both turns: 6 gives the front 2 and the back 3.
        for (int32_t turn = 0; turn < 16; ++turn) {
            const int32_t front = turn / 4 + 1;
            const int32_t back = turn % 4 + 1;
            set({{TAG_DATAORIENTATION, data},
                 {TAG_WINDOW, 1},
                 {TAG_SCANORIENTATION, front},
                 {TAG_WINDOW, -1},
                 {TAG_SCANORIENTATION, back}});
            write();
            EXPECT_EQ(static_cast<int32_t>(profile.paper.paperInputOrientation), INPUTS[data - 1][front - 1]);
            // The profile keeps the back relative to the front. Adding 4 avoids a negative
            // remainder: front 3 and back 1 give 2.
            EXPECT_EQ(static_cast<int32_t>(profile.paper.backOrientation), (back - front + 4) % 4);
            read();
            EXPECT_EQ(tags(TAG_DATAORIENTATION), data);
            EXPECT_EQ(tags(TAG_SCANORIENTATION, FRONT_SIDE), front);
            EXPECT_EQ(tags(TAG_SCANORIENTATION, BACK_SIDE), back);
        }
    }
}

TEST_F(Tags, EndorserTagsReachTheirMappedAnnotation) {
    // The first name belongs to endorser 0, so its tags go to the stamp on the back and not to the
    // front's imprint.
    settings.endorserMapping = "BATESB;FRONT";
    start();
    ASSERT_EQ(tags.setEndorserText("No %CNT4%"), Status());
    set({{TAG_ENDORSER_ORIENTATION, 3},
         {TAG_ENDORSER_YOFFSET, 12},
         {TAG_ENDORSER_COUNTER_INDEX, 3},
         {TAG_ENDORSER_COUNTERDIGITS, 6},
         {TAG_ENDORSER_INCSTART, 500}});
    write();

    const ProfileAnnotationsBatesStamp& stamp = profile.annotations.bates[BACK_SIDE];
    // The orientation of 3 becomes the code at the start, and the six digits become one right
    // before the counter. Counter index 3 is the fourth counter, %CNT4% in the text. The offset of
    // 12 is stored as 120.
    EXPECT_EQ(stamp.text, "%USD%No %NMC6%%CNT4%");
    EXPECT_EQ(stamp.verti, 120);
    EXPECT_TRUE(stamp.isOnDefault);
    EXPECT_EQ(profile.counter[3].value, 500);

    tags.ResetTagToDefault(TAG_ENDORSER_COUNTERDIGITS);
    EXPECT_EQ(tags.selected(TAG_ENDORSER_COUNTERDIGITS), 0);
    // The reset changed just the tag, and nothing was written since, so reading finds the six
    // digits in the stamp's text again.
    read();
    EXPECT_EQ(tags.selected(TAG_ENDORSER_COUNTERDIGITS), 6);
    EXPECT_EQ(tags.text(TAG_ENDORSER_STRING, 3), "No %CNT4%");
}

TEST_F(Tags, ALongAnnotationIsCutOnlyForTheHost) {
    start();
    const std::string whole(300, 'x');
    profile.annotations.sides[FRONT_SIDE].text = whole;
    read();

    std::string shown;
    ASSERT_EQ(tags.GetTagAscii(TAG_ENDORSER_STRING, shown), Status());
    EXPECT_EQ(shown.size(), 255);
    // The host hands back the shortened text that it was shown. This must count as no change, or
    // the last 45 characters would be lost.
    ASSERT_EQ(tags.setEndorserText(shown), Status());
    write();
    EXPECT_EQ(profile.annotations.sides[FRONT_SIDE].text, whole);
}

TEST_F(Tags, TheEndorserModeTakesTheEndorsersFromTheHostStepByStep) {
    // Each step takes one more thing from the host: first the orientation, then the text, then
    // switching the imprint on, and at 4 the counter, which keeps its 5.
    for (const auto& [mode, expected] : {std::pair{0, "%LSON%new 1 9"},
                                         {1, "new 1 9"},
                                         {2, "%USD%old 1 9"},
                                         {3, "%USD%old 0 9"},
                                         {4, "%USD%old 0 5"}}) {
        settings.endorserMode = mode;
        start();
        ProfileAnnotationsSide& imprint = profile.annotations.sides[FRONT_SIDE];
        imprint.text = "%USD%old";
        // The imprint starts switched off, so a 1 in the result shows that setting a text has
        // switched it on.
        imprint.isOnDefault = false;
        profile.counter[0].value = 5;
        read();

        tags.setEndorserText("new");
        EXPECT_EQ(tags.SetTagLong(TAG_ENDORSER_ORIENTATION, 0, 2),
                  mode == 0 ? Status() : Status::error(ISIS_TAG_NOT_FOUND));
        tags.SendParams("9");
        write();
        EXPECT_EQ(platform::formatText("%s %d %d", imprint.text.c_str(), imprint.isOnDefault, profile.counter[0].value),
                  expected);
    }
}

TEST_F(Tags, ParametersSetTheCountersFromTheLastToTheFirst) {
    start();
    tags.SendParams("Invoices 2024.30..10");
    // Between the dots, 10 goes to counter 0, the empty part leaves counter 1 alone and 30 goes to
    // counter 2. The first part is not a plain number, so counter 3 stays as it was. The fixed
    // text shows its first ten characters.
    EXPECT_EQ(tags.text(TAG_LASTPAGE_IA_FIXED), "Invoices 2");
    EXPECT_THAT(tags.counterChanged, ElementsAre(true, false, true, false));
    EXPECT_EQ(tags(TAG_ENDORSER_INCSTART, 0), 10);
    EXPECT_EQ(tags(TAG_ENDORSER_INCSTART, 2), 30);

    // There are five numbers for four counters, and the 99 at the end is left over. 4294967298 is
    // 2^32 + 2, which must end at the limit and not wrap around to 2.
    tags.SendParams("x.4.3.4294967298.1.99");
    EXPECT_EQ(tags(TAG_ENDORSER_INCSTART, 0), 1);
    EXPECT_EQ(tags(TAG_ENDORSER_INCSTART, 1), INT32_MAX);
    EXPECT_EQ(tags(TAG_ENDORSER_INCSTART, 3), 4);
}

TEST_F(Tags, WhatAScanChangedDoesNotUndoWhatTheHostHasSetSince) {
    start();
    tags.SendParams("700");
    tags.setEndorserText("next batch");

    ProfileData after = profile;
    // The scanner has moved both counters on. The host has set the first one since, so its 700
    // stands, while the second takes the 33.
    after.counter[0].value = after.counter[1].value = 33;
    after.annotations.sides[BACK_SIDE].isOnDefault = true;
    scanResultsToTags(tags, profile, after, context);

    EXPECT_EQ(tags(TAG_ENDORSER_INCSTART, 0), 700);
    EXPECT_EQ(tags(TAG_ENDORSER_INCSTART, 1), 33);
    // Setting a text has switched the front's imprint on, and the results of the scan, where it is
    // unchanged, must not switch it off again.
    EXPECT_EQ(tags(TAG_ENDORSER_PRINTTYPE, FRONT_SIDE), 1);
    EXPECT_EQ(tags(TAG_ENDORSER_PRINTTYPE, BACK_SIDE), 1);
}

} // namespace
} // namespace kestra::isis
