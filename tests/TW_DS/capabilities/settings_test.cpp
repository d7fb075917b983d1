// The capabilities that translate between TWAIN's values and the profile, whatever the camera.
#include "tests/TW_DS/capabilities/negotiation.h"

namespace kestra::test {
namespace {

using Settings = Negotiation;

TEST_F(Settings, ValuesReachTheScannerInItsOwnTerms) {
    // The rows run in order against one session, and each builds on the profile that the one
    // before it left. TWOR_ROT180, for example, has to send textOrientation=0 because
    // TWOR_AUTOTEXT has just set it to 1. A row that is moved or removed can change what its
    // successors send.
    const struct {
        TW_UINT16 capability;
        Item value;
        // The fields that differ from the previous row; all others must stay the same. It is empty
        // where the source keeps the value to itself, as for CAP_PRINTER and ICAP_BITORDER.
        // Examples of the translation: -1000 becomes 0 and 1000 becomes 100, the lowest byte of
        // 0x030201 is red, and 0xFFFFFFFF is sent as -1. ICAP_ROTATION and
        // KESCAP_INPUT_ORIENTATION write the same field.
        const char* sent;
    } cases[] = {
        {ICAP_BRIGHTNESS, -1000, "imagePresets.brightness=0"},
        {ICAP_CONTRAST, 1000, "imagePresets.contrast=100"},
        {ICAP_HIGHLIGHT, 200, "imagePresets.whiteLevel=200"},
        {ICAP_IMAGEFILTER, TWIF_LOWPASS, "imagePresets.enableMoireFilter=1"},
        {KESCAP_RESIZE_COLOR, 0x030201,
         "imagePresets.resizeColor.r=1 imagePresets.resizeColor.g=2 imagePresets.resizeColor.b=3"},
        {ICAP_SUPPORTEDSIZES, TWSS_MAXSIZE, "paper.formatSelection=0"},
        {ICAP_SUPPORTEDSIZES, TWSS_USLETTER, "paper.formatSelection=12"},
        {ICAP_SUPPORTEDSIZES, TWSS_NONE, "paper.formatSelection=15"},
        {ICAP_ORIENTATION, TWOR_ROT90, "paper.outputImageOrientationPl=1 paper.paperInputOrientation=2"},
        {ICAP_ORIENTATION, TWOR_AUTOTEXT, "paper.textOrientation=1"},
        {ICAP_ORIENTATION, TWOR_ROT180, "paper.textOrientation=0 paper.outputImageOrientationPl=0"},
        {ICAP_ORIENTATION, TWOR_ROT270, "paper.outputImageOrientationPl=1 paper.paperInputOrientation=0"},
        {ICAP_ROTATION, 270, "paper.paperInputOrientation=1"},
        {KESCAP_INPUT_ORIENTATION, 90, "paper.paperInputOrientation=3"},
        {KESCAP_DF_REACTION, 4, "scanner.reactiontoDFDetection=0"},
        {KESCAP_DF_REACTION, 0, "scanner.reactiontoDFDetection=1"},
        {KESCAP_COUNTER2, 500, "counter[1].value=500"},
        {KESCAP_COUNTER3_NEXT, true, "counter[2].mode=1"},
        {CAP_PRINTERINDEX, 0xFFFFFFFFU, "counter[0].value=-1"},
        {CAP_PRINTERINDEXMAXVALUE, 9999, "counter[0].triggerValue=9999 counter[0].resetBy=11"},
        {CAP_PRINTERINDEXMAXVALUE, 0, "counter[0].triggerValue=0 counter[0].resetBy=0"},
        {KESCAP_IMP_ON, 2, "annotations.sides[0].isOnDefault=1"},
        {KESCAP_BS_ON, 2, "annotations.bates[1].isOnDefault=1"},
        {CAP_PRINTERENABLED, true, "annotations.sides[1].isOnDefault=1"},
        {CAP_PRINTER, TWPR_IMPRINTERTOPAFTER, ""},
        {CAP_PRINTERVERTICALOFFSET, 500, "annotations.sides[0].margin=500"},
        {ICAP_BITORDER, TWBO_LSBFIRST, ""},
    };
    given();
    for (const auto& each : cases) {
        SCOPED_TRACE(capName(each.capability));
        set(each.capability, each.value);
        // The value must also survive the way back from the profile's terms to TWAIN's.
        expectCurrent(each.capability, each.value);
        expectSent(each.sent);
    }

    set(KESCAP_IMP_ON, 4, BAD_VALUE);
    set(ICAP_BITORDER, 2, BAD_VALUE);
    set(CAP_FEEDERORDER, 1, BAD_VALUE);
    // A refused value leaves the one before it in place, and nothing new for the scanner.
    expectCurrent(ICAP_BITORDER, TWBO_LSBFIRST);
    expectSent("");
}

TEST_F(Settings, CodesThatTwainHasNoValueForAreReportedOrReplaced) {
    given("paper.formatSelection=16 paper.paperInputOrientation=4 scanner.reactiontoDFDetection=4 "
          "sides[0].color.subSampling=4 filterSettings.enableDropOut=1 filterSettings.dropOut=3");
    // The paper size is the one code here that is replaced by a value. The others make the
    // capability unreadable, with an operation error or a bad value depending on the capability.
    expectCurrent(ICAP_SUPPORTEDSIZES, TWSS_A4);
    expectUnreadable(ICAP_ROTATION, OPERATION_ERROR);
    expectUnreadable(ICAP_JPEGSUBSAMPLING, OPERATION_ERROR);
    expectUnreadable(KESCAP_DF_REACTION, BAD_VALUE);
    expectUnreadable(CAP_DOUBLEFEEDDETECTIONRESPONSE, BAD_VALUE);
    expectUnreadable(ICAP_FILTER, BAD_VALUE);
}

TEST_F(Settings, ADoubleFeedReactionThatIsNotSetStopsNothing) {
    // Unlike the reaction 4 above, -42 leaves the list of responses readable: it merely adds
    // nothing to it. The single entry comes from side 1, where stopAt is 17. KESCAP_DF_REACTION
    // has no way to say "none" and stays unreadable.
    given("scanner.reactiontoDFDetection=-42 annotations.sides[1].stopAt=17");
    expectItems(CAP_DOUBLEFEEDDETECTIONRESPONSE, {TWDP_DONOTIMPRINT});
    expectUnreadable(KESCAP_DF_REACTION, BAD_VALUE);
}

TEST_F(Settings, GammaIsRoundedToTheNearestHundredth) {
    // The adjustment starts switched off to show that setting a gamma also switches it on.
    given("imagePresets.enableImageAdjustment=0");
    // 2.2, just below it as TW_FIX32 has it.
    set(ICAP_GAMMA, 2 + 0x3333 / 65536.0);
    // 0x3333 / 65536 is 0.199997, so a hundred times the gamma is 219.9997. Cutting off the
    // fraction would send 219 for each colour.
    expectSent("imagePresets.enableImageAdjustment=1 imagePresets.gammaRed=220 imagePresets.gammaGreen=220 "
               "imagePresets.gammaBlue=220");
}

TEST_F(Settings, AListReplacesWhatWasOn) {
    // In the order in which they are read back, which is the reverse of how the row below sets
    // them.
    const Items allPatches{TWCT_PATCH1, TWCT_PATCH2, TWCT_PATCH3, TWCT_PATCH4, TWCT_PATCHT, TWCT_PATCH6};
    // The rows build on each other, as each one is compared with the profile after the previous
    // row. That is how replacing shows: the second KESCAP_INTG_DETECT row has to switch off what
    // the first switched on.
    const struct {
        TW_UINT16 capability;
        Items values;
        // What is read back can differ from what was set. Duplicates and order aside, a single
        // field may not hold the whole list: the printer index trigger takes all six patches or
        // one value, so patch 4 with patch 1 leaves patch 1, and red with blue leaves blue for
        // ICAP_FILTER. TWDP_DONOTIMPRINT appears once for each side, next to the stop that the row
        // before it has set.
        Items afterwards;
        const char* sent;
        // OK even for most lists that are cut down; of these rows, just the two conflicting double
        // feed responses give a check status.
        TwainResult result = OK;
    } cases[] = {
        {KESCAP_DELETE_PATCHTYPES,
         {5, 2},
         {2, 5},
         "scanner.deletePatch1=0 scanner.deletePatch2=0 scanner.deletePatch3=1 scanner.deletePatch4=0 "
         "scanner.deletePatch6=0 scanner.deletePatchT=1"},
        {KESCAP_INTG_DETECT,
         {4, 6, 5, 0},
         {0, 5, 6},
         "scanner.intDetectW=1 scanner.intDetectBlankPageF=2 scanner.intDetectBlankPageB=1"},
        {KESCAP_INTG_DETECT,
         {2},
         {2},
         "scanner.intDetectW=0 scanner.intDetectSkew=1 scanner.intDetectBlankPageF=0 scanner.intDetectBlankPageB=0"},
        {CAP_DOUBLEFEEDDETECTION, {}, {}, "scanner.dfDetectionOnDefault=0"},
        {CAP_DOUBLEFEEDDETECTION, {TWDF_ULTRASONIC}, {TWDF_ULTRASONIC}, "scanner.dfDetectionOnDefault=1"},
        {CAP_DOUBLEFEEDDETECTIONRESPONSE, {1, 0}, {TWDP_STOP}, "scanner.reactiontoDFDetection=1", CHECK_STATUS},
        {CAP_DOUBLEFEEDDETECTIONRESPONSE, {TWDP_DONOTIMPRINT}, {0, 3, 3}, "annotations.sides[*].stopOnceAt=17"},
        {CAP_DOUBLEFEEDDETECTIONRESPONSE, {}, {3, 3}, "scanner.reactiontoDFDetection=3"},
        {CAP_PRINTERINDEXTRIGGER, {6, 5, 4, 3, 2, 1}, allPatches, "counter[0].incrBy=7"},
        {CAP_PRINTERINDEXTRIGGER, {TWCT_PATCH4, TWCT_PATCH1}, {TWCT_PATCH1}, "counter[0].incrBy=4"},
        {CAP_PRINTERINDEXTRIGGER, {TWCT_PAGE, TWCT_PATCH2}, {TWCT_PAGE}, "counter[0].incrBy=9"},
        {CAP_PRINTERINDEXTRIGGER, {}, {}, "counter[0].incrBy=0"},
        {ICAP_FILTER, {TWFT_RED, TWFT_BLUE}, {TWFT_BLUE}, "filterSettings.enableDropOut=1 filterSettings.dropOut=2"},
        {ICAP_FILTER, {TWFT_NONE}, {}, "filterSettings.enableDropOut=0"},
    };
    // Patch 1 starts switched on, so the first row, which does not list it, must switch it off.
    given("scanner.deletePatch1=1");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.sent);
        setList(each.capability, each.values, each.result);
        expectItems(each.capability, each.afterwards);
        expectSent(each.sent);
    }
}

TEST_F(Settings, DropOutAndEraseFiltersSwitchEachOtherOffAndSaySo) {
    given("filterSettings.enableEraseFilter2=1");
    // The check status tells the application that another setting has changed: erase filter 2 went
    // off when the drop-out colour came on.
    setList(ICAP_FILTER, {TWFT_RED}, CHECK_STATUS);
    expectSent("filterSettings.enableEraseFilter2=0 filterSettings.enableDropOut=1 filterSettings.dropOut=0");
    set(KESCAP_DROPOUT_3_ENABLE, true, CHECK_STATUS);
    set(KESCAP_DROPOUT_1_ENABLE, true);
    // Switching on the first erase filter ended the drop-out and gave a check status; the second
    // found nothing left to switch off and gave OK. Erase filter 2 does not come back by itself.
    expectSent(
        "filterSettings.enableEraseFilter1=1 filterSettings.enableEraseFilter3=1 filterSettings.enableDropOut=0");
}

TEST_F(Settings, TheImprinterTextIsComposedForTheAddressedImprinter) {
    // Gives the other imprinter a text of its own, to show that it stays untouched until it is
    // addressed.
    given("annotations.sides[1].text=back");
    set(CAP_PRINTER, TWPR_IMPRINTERTOPBEFORE);
    set(CAP_PRINTERSTRING, "A%u");
    set(CAP_PRINTERSUFFIX, "-X");
    // Outside compound mode the suffix reads as the whole text, and the "-X" that was set is kept
    // aside without being sent.
    expectCurrent(CAP_PRINTERSUFFIX, "A%u");
    expectSent("annotations.sides[0].text=A%u");

    set(CAP_PRINTERMODE, TWPM_COMPOUNDSTRING);
    expectCurrent(CAP_PRINTERSUFFIX, "-X");
    // In compound mode the text is the string, the counter token and the suffix, in this order.
    // The suffix set earlier comes into use now.
    expectSent("annotations.sides[0].text=A%u%CNT1%-X");

    set(CAP_PRINTER, TWPR_IMPRINTERBOTTOMAFTER);
    // The text "back" has no counter token, so no suffix can be read from it. The "-X" is still
    // remembered and goes into the text as soon as a string is set for this imprinter.
    expectCurrent(CAP_PRINTERSUFFIX, "");
    set(CAP_PRINTERSTRING, "B");
    expectSent("annotations.sides[1].text=B%CNT1%-X");
}

TEST_F(Settings, OldImprinterTokensAreConvertedWithoutHarmingTheCounter) {
    // Both conversions are on. The string below is written in two literals because the digits 550
    // would otherwise be read as part of the hexadecimal escape.
    open("ConvertZ14Z15=on\nConvertZ16=on");
    set(CAP_PRINTERSTRING, "%0D\x1B"
                           "550");
    // %0D turns into %DATE1%, and the escape character with 550 into %SID%.
    expectSent("annotations.sides[1].text=%DATE1%%SID%");
    set(CAP_PRINTERMODE, TWPM_COMPOUNDSTRING);
    set(CAP_PRINTERSUFFIX, "up%0T");
    // The source puts in %CNT1% itself, between string and suffix. It starts with a percent sign
    // like the old tokens and must come through unchanged.
    expectSent("annotations.sides[1].text=%DATE1%%SID%%CNT1%up%TIME1%");

    std::vector<std::string> conversions = logRecords();
    // Keeps just the records of this one conversion, in the order in which they were logged.
    std::erase_if(conversions,
                  [](const std::string& record) { return !record.starts_with("info: convertfromZ16 to"); });
    // The record ends with the suffix alone, not with the composed text, so the parts are
    // converted before the counter is put between them.
    EXPECT_THAT(conversions.back(), testing::EndsWith("\"up%TIME1%\"")) << "The suffix is converted last.";
}

} // namespace
} // namespace kestra::test
