// The form of the messages, and what the drivers behind this one are told.
#include "tests/isis/bridge/driver_fixture.h"

#include "isis/shell/trace_names.h"
#include "platform/text.h"

namespace kestra::isis {
namespace {

using namespace testing;
using test::RecordingDriver;

using Chain = DriverTest;

// The calls in short: a setting as TAG=value, and any other message by its name.
std::vector<std::string> describe(const std::vector<RecordingDriver::Call>& calls) {
    // Long and rational settings look the same here, as both show only the call's number.
    std::vector<std::string> lines;
    for (const RecordingDriver::Call& call : calls) {
        if (call.message == PIX_TAG_SET_LONG || call.message == PIX_TAG_SET_RATIONAL)
            lines.push_back(TagName(call.tag()) + "=" + std::to_string(call.number));
        else if (call.message == PIX_TAG_SET_ASCII)
            lines.push_back(TagName(call.tag()) + "='" + call.text + "'");
        else
            lines.push_back(MessageName(call.message, 0));
    }
    return lines;
}

TEST_F(Chain, EveryTagAnswersEveryQuestionWithinItsWidth) {
    open();
    // The length of TAG_ALLTAGS is the number of tags, so indexes 0 to 94 are valid and 95 is the
    // first that is refused.
    ASSERT_EQ(host.ask<int32_t>(PIX_TAG_GET_LENGTH, TAG_ALLTAGS).value, 95);
    EXPECT_EQ(host.ask<int32_t>(PIX_TAG_GET_LONG, tagArgument(TAG_ALLTAGS, 95)).outcome, -ISIS_TAG_NOT_FOUND);

    std::set<Tag> seen;
    for (uint16_t index = 0; index < 95; ++index) {
        const auto tag = static_cast<Tag>(host.ask<int32_t>(PIX_TAG_GET_LONG, tagArgument(TAG_ALLTAGS, index)).value);
        SCOPED_TRACE(TagName(tag));
        // An insert that fails means that the list names a tag twice.
        EXPECT_TRUE(seen.insert(tag).second);
        EXPECT_THAT(host.ask<int32_t>(PIX_TAG_GET_FLAGS, tag), FieldsAre(0, 0));
        EXPECT_THAT(host.ask<uint16_t>(PIX_TAG_GET_AFFECTCOUNT, tag), FieldsAre(0, 0));
        EXPECT_THAT(host.ask<int32_t>(PIX_CHOICE_GET_FLAGS, tag).value, AnyOf(0x20000, 0x40000));
        EXPECT_EQ(host.ask<Rational>(PIX_TAG_GET_RATIONAL_DEF, tag).value.denominator, 1);

        if (host.ask<uint16_t>(PIX_TAG_GET_TYPE, tag).value == TYPE_ASCII) {
            EXPECT_THAT(host.textChoices(tag), Contains(host.getText(tag)));
            // The width of 3 includes the terminating zero, so only the first two characters of
            // the text fit.
            EXPECT_EQ(host.askText(PIX_TAG_GET_ASCII, tagArgument(tag, 3), 3).value, host.getText(tag).substr(0, 2));
        } else if (!::testing::Value(tag, AnyOf(TAG_ENDORSER_INCSTART, TAG_ENDORSER_INCSTEP))) {
            // A number has to lie within the limits that the driver itself gives for it. The two
            // endorser tags excluded above are checked neither for this nor for the refusal to be
            // read as text.
            EXPECT_THAT(host.get(tag),
                        AllOf(Ge(host.choice(tag, QUALIFIER_LOW)), Le(host.choice(tag, QUALIFIER_HIGH))));
            EXPECT_EQ(host.askText(PIX_TAG_GET_ASCII, tagArgument(tag, 3), 3).outcome, -ISIS_TAG_NOT_FOUND);
        }
    }
    EXPECT_EQ(host.get(TAG_SCANNER_CONNECTED), 0);
    EXPECT_EQ(host.get(TAG_BARDATA_WIDTH), 100);
}

TEST_F(Chain, AMissingPointerIsABadParameter) {
    // Each of these messages needs an address in its second parameter and has to refuse 0 before
    // using it. PIX_DRV_EJECTPAGE, below, does without one.
    for (const uint16_t message :
         {PIX_TAG_GET_LONG, PIX_TAG_GET_RATIONAL, PIX_TAG_GET_ASCII, PIX_TAG_SET_ASCII, PIX_TAG_SET_RATIONAL,
          PIX_CHOICE_GET_COUNT, PIX_DRV_STACK, PIX_DRV_DATA, PIX_DRV_NDRIVER, PIX_DRV_NPAGE, PIX_DRV_SENDPARAMS})
        EXPECT_EQ(host.call(message, TAG_PAGESIZE, 0), -ISIS_BAD_PARAMETER) << message;
    EXPECT_EQ(host.call(PIX_DRV_EJECTPAGE), 0);
}

TEST_F(Chain, AnErrorCarriesTheIdThatTellsWhoseTextItHas) {
    ASSERT_EQ(host.call(PIX_DRV_LOADED), 0);
    RecordingDriver& next = host.attachNextDriver();
    // Sets the id that this driver's errors carry: the 7 comes back as the low 16 bits of the
    // status 0xEE6A0007.
    host.send(PIX_DRV_SET_ERROR, 7);

    const int32_t status = host.send(PIX_TAG_SET_DEFAULT, TAG_GAMMA);
    EXPECT_EQ(static_cast<uint32_t>(status), 0xEE6A0007);
    EXPECT_THAT(host.errorText(status), StartsWith("Tag not found."));
    // Nothing has reached the next driver: neither the new id, nor the refused setting, nor the
    // question for a text that this driver has itself.
    EXPECT_THAT(next.take(), IsEmpty());

    // One more than the status carries id 8, which is not this driver's, so the question for its
    // text is passed on.
    host.send(PIX_DRV_GET_STRING, static_cast<uint32_t>(status + 1));
    EXPECT_THAT(describe(next.take()), ElementsAre("PIX_DRV_GET_STRING"));
}

TEST_F(Chain, SettingsAreForwardedUnlessTheyAreRefused) {
    ASSERT_EQ(host.call(PIX_DRV_LOADED), 0);
    RecordingDriver& next = host.attachNextDriver();
    // The next driver refuses everything, so its answer can be told from this driver's own: its
    // whole status word, with id 9, comes back to the host.
    next.answer = [](const auto&) { return Status::error(ISIS_BAD_AREA, 9).word(); };

    EXPECT_EQ(host.send(0x10000 | PIX_TAG_SET_LONG, TAG_GAMMA, 1), Status::error(ISIS_BAD_AREA, 9).word());
    EXPECT_EQ(host.set(TAG_CONTRAST, 2), -ISIS_BAD_AREA);
    EXPECT_EQ(host.set(TAG_DITHER, "no choice"), -ISIS_BAD_AREA);
    // A resolution of 0 is refused by this driver itself and is therefore missing from the calls
    // below, while an unknown dither text is still passed on.
    EXPECT_EQ(host.set(TAG_XRESOLUTION, 0), -ISIS_BAD_PARAMETER);
    EXPECT_THAT(describe(next.take()), ElementsAre("TAG_GAMMA=1", "TAG_CONTRAST=2", "TAG_DITHER='no choice'"));

    EXPECT_EQ(host.setRational(TAG_CONTRAST, 5, 0), -ISIS_BAD_AREA);
    // The 2 was kept although the next driver refused it, and the fraction with denominator 0 has
    // not replaced it.
    EXPECT_EQ(host.get(TAG_CONTRAST), 2);
}

// Opening counts: after two opens the first close leaves the scanner connected and the second
// disconnects it. The second open also keeps the next driver that was attached in between.
TEST_F(Chain, OnlyTheLastUseDisconnects) {
    open();
    RecordingDriver& next = host.attachNextDriver();
    open();
    EXPECT_EQ(host.ask<NextDriverEntry>(PIX_DRV_GETNEXT).value.handle, next.descriptor().handle);
    EXPECT_EQ(host.descriptor().handle->handle, host.descriptor().handle);

    ASSERT_EQ(host.close(), 0);
    EXPECT_TRUE(scanner.usb().status().open);
    ASSERT_EQ(host.close(), 0);
    EXPECT_FALSE(scanner.usb().status().open);
}

TEST_F(Chain, NestingStartsThePageAndGivesEachLevelItsNextDriver) {
    open();
    RecordingDriver& next = host.attachNextDriver();
    // The next driver names itself as the one to call at each level it is asked about. It answers
    // 1 to PIX_DRV_NDATA and 0 to the rest, yet the host gets 0 for PIX_DRV_NDATA too.
    next.answer = [&](const RecordingDriver::Call& call) {
        if (call.message == PIX_DRV_NSTACK || call.message == PIX_DRV_NPAGE || call.message == PIX_DRV_NZONE)
            *pointerOf<NextDriverEntry>(call.p2) = next.descriptor();
        return call.message == PIX_DRV_NDATA;
    };
    const auto enter = [&](uint16_t message) { return host.ask<NextDriverEntry>(message).outcome; };

    ASSERT_EQ(enter(PIX_DRV_NSTACK), 0);
    // Entering the page level starts a page, so it fails while there is no paper, and it can be
    // tried again once there is some.
    EXPECT_EQ(enter(PIX_DRV_NPAGE), -ISIS_NO_PAGE);
    loadPaper(1);
    ASSERT_EQ(enter(PIX_DRV_NPAGE), 0);
    ASSERT_EQ(enter(PIX_DRV_NZONE), 0);
    // A zone cannot be entered twice without leaving it first.
    EXPECT_EQ(enter(PIX_DRV_NZONE), -ISIS_BAD_PARAMETER);
    EXPECT_EQ(host.call(PIX_DRV_NDATA), 0);

    test::GuardedBuffer buffer(1000);
    // A bitonal row of 61 pixels takes 8 bytes, and the page has 40 rows: 320 bytes, which fit
    // into one call.
    EXPECT_EQ(host.call(PIX_DRV_DATA, 1000, buffer.address()), 8 * 40);
    EXPECT_EQ(host.call(PIX_DRV_DATA, 1000, buffer.address()), -ISIS_END_OF_ZONE);
    for (const uint16_t message : {PIX_DRV_EZONE, PIX_DRV_EPAGE, PIX_DRV_ESTACK})
        EXPECT_EQ(host.call(message), 0);

    // The failed attempts to enter a page and a second zone are not in the list, and only one of
    // the two PIX_DRV_DATA calls is.
    EXPECT_THAT(describe(next.take()), ElementsAre("PIX_DRV_NSTACK", "PIX_DRV_NPAGE", "PIX_DRV_NZONE", "PIX_DRV_NDATA",
                                                   "PIX_DRV_DATA", "PIX_DRV_EZONE", "PIX_DRV_EPAGE", "PIX_DRV_ESTACK"));
    EXPECT_EQ(host.ask<NextDriverEntry>(PIX_DRV_GETNEXT).value.handle, next.descriptor().handle);
}

TEST_F(Chain, ThePagesAttributesAreForwardedInTheirOrder) {
    test::enableDriverLog();
    open();
    host.attachNextDriver();
    host.setAll({{TAG_BARCODE, 1}, {TAG_DETECTJOBSEP, 1}});
    loadPaper(1, {.barcodeType = 3, .barcode = "A-17", .patchCode = 4, .edit = [](ImageInfo_t& info, auto&) {
                      ImageProperties_t& header = info.imageproperties;
                      platform::copyText(header.date, "20240305");
                      // Hour, minute, second and milliseconds without separators: 09, 10, 11 and
                      // 999. The hour is told as the number 9, and the milliseconds are not told.
                      platform::copyText(header.time, "091011999");
                      platform::copyText(header.fixedText, "A long fixed text");
                      // Each counter needs more than 32 bits, apart from the first: counter 1 is
                      // 2^32 + 2 = 4294967298. The text tags carry the whole value, while the
                      // number tags TAG_LASTPAGE_IA1 to IA4 carry only the low 32 bits, 1 to 4.
                      for (int counter = 0; counter < 4; ++counter)
                          header.counter[counter] = (int64_t{counter} << 32) + counter + 1;
                      // The number of lines may arrive negative; the next driver is still told a
                      // length of 40.
                      header.lines = -header.lines;
                      header.inputHopper = 2, header.outputHopper = 1, header.doubleFeed = 1;
                      header.integrity = 3, header.integrityValue[0] = 4, header.integrityValue[1] = 5;
                      header.deleteFlag[0] = 2, header.deleteFlag[2] = 1;
                      header.imprinter[BACK_SIDE] = {2, "printed"};
                      header.stamp = {1, "stamped"};
                  }});

    // The order is part of the check, since the endorser and bar code tags belong to the message
    // beside them. TAG_ENDORSER_TYPE and TAG_ENDORSER_SIDE come before their
    // PIX_DRV_ENDORSER_DATA_READY, but a code's type and text follow its PIX_DRV_BARDATAREADY. The
    // size of 382 is that of the whole bitmap file: 320 bytes of pixels after 62 bytes of headers
    // and palette.
    const test::IsisPage page = host.readPage();
    EXPECT_EQ(host.get(TAG_JOBSEPDETECTED), 1);
    // clang-format off
    EXPECT_THAT(describe(page.forwarded), ElementsAreArray({
        "TAG_WINDOW=1", "TAG_IMAGEWIDTH=61", "TAG_IMAGELENGTH=40", "TAG_XRESOLUTION=200", "TAG_YRESOLUTION=200",
        "TAG_SAMPLESPERPIXEL=1", "TAG_BITSPERSAMPLE=1", "TAG_PHOTOMETRICINTERPRETATION=0", "TAG_FILLORDER=1",
        "TAG_COMPRESSION=1", "TAG_LASTPAGE_SIZE=382", "TAG_LASTPAGE_SIDE=0",
        "TAG_BPD_IMAGENOTUSED_MARK=2", "TAG_CD_IMAGENOTUSED_MARK=1",
        "TAG_LASTPAGE_DAY=5", "TAG_LASTPAGE_MONTH=3", "TAG_LASTPAGE_YEAR=2024",
        "TAG_LASTPAGE_HOUR=9", "TAG_LASTPAGE_MINUTE=10", "TAG_LASTPAGE_SECOND=11",
        "TAG_LASTPAGE_INPUT=2", "TAG_LASTPAGE_OUTPUT=1", "TAG_LASTPAGE_DOUBLEFEED=1",
        "TAG_LASTPAGE_INTEGRITY=3", "TAG_LASTPAGE_INTEGRITY_FD=4", "TAG_LASTPAGE_INTEGRITY_BD=5",
        "TAG_LASTPAGE_IA1=1", "TAG_LASTPAGE_IA2=2", "TAG_LASTPAGE_IA3=3", "TAG_LASTPAGE_IA4=4", "TAG_LASTPAGE_ID=1",
        "TAG_LASTPAGE_IA_FIXED='A long fix'", "TAG_LASTPAGE_IA_FIELDA='1'", "TAG_LASTPAGE_IA_FIELDB='4294967298'",
        "TAG_LASTPAGE_IA_FIELDC='8589934595'", "TAG_LASTPAGE_IA_FIELDD='12884901892'",
        "PIX_DRV_ENDORSER_DATA_START",
        "TAG_LASTPAGE_ENDORSER='printed'", "TAG_ENDORSER_TYPE=1", "TAG_ENDORSER_SIDE=1", "PIX_DRV_ENDORSER_DATA_READY",
        "TAG_LASTPAGE_ENDORSER='stamped'", "TAG_ENDORSER_TYPE=2", "TAG_ENDORSER_SIDE=0", "PIX_DRV_ENDORSER_DATA_READY",
        "TAG_BARCODE=1",
        "PIX_DRV_BARDATAREADY", "TAG_BARDATA_TYPE=14", "TAG_BARDATA_TEXT='A-17'",
        "PIX_DRV_BARDATAREADY", "TAG_BARDATA_TYPE=24", "TAG_BARDATA_TEXT='Patchcode 1'",
        "PIX_DRV_FORWARD"}));
    // clang-format on
    EXPECT_TRUE(logHas("    Forward => [C:"));
}

TEST_F(Chain, AnEndorserTextGoesWithItsSideUnlessEveryImageIsToHaveOne) {
    open();
    host.attachNextDriver();
    // Only the front has a text. With 0 the back page is told none, and with 1 it gets the front's
    // text or an empty one, as only its presence is checked.
    for (const int32_t everyImage : {0, 1}) {
        host.setAll({{TAG_SCANTYPE, SCANTYPE_DUPLEX}, {TAG_FORWARD_ENDORSER_EVERY_IMAGE, everyImage}});
        loadPaper(1, {.edit = [](ImageInfo_t& info, auto&) { info.imageproperties.imprinter[0] = {1, "front"}; }});
        EXPECT_EQ(host.readPage().text(TAG_LASTPAGE_ENDORSER), "front");
        EXPECT_EQ(host.readPage().text(TAG_LASTPAGE_ENDORSER).has_value(), everyImage);
        ASSERT_EQ(host.call(PIX_DRV_SCANAHEADCLEAR), 0);
    }
}

TEST_F(Chain, ANextDriverMayAskForTheCodesAndEndTheScanWhileItIsTold) {
    // With this setting at 0 the codes' tags are not sent along, so the next driver has to ask for
    // them when PIX_DRV_BARDATAREADY comes.
    test::setDriverSetting("AutoForward_BarData", "0");
    open();
    host.setAll({{TAG_BARCODE, 1}});
    loadPaper(1, {.barcodeType = 1, .barcode = "one", .qrCode = "two"});

    std::vector<std::pair<int32_t, std::string>> codes;
    // The answers call back into the driver while it is still forwarding the page, so the driver
    // has to allow calls from within its own.
    host.attachNextDriver().answer = [&](const RecordingDriver::Call& call) {
        if (call.message == PIX_DRV_BARDATAREADY)
            codes.emplace_back(host.get(TAG_BARDATA_TYPE), host.getText(TAG_BARDATA_TEXT));
        // The width is among the first tags told, so the scan is ended while most of the page's
        // attributes are still to come.
        if (call.tag() == TAG_IMAGEWIDTH)
            host.send(PIX_DRV_SCANAHEADCLEAR);
        return 0;
    };
    // The page's id and both codes still arrive, so the data of the page being told must outlive
    // the end of its scan.
    EXPECT_EQ(host.readPage().number(TAG_LASTPAGE_ID), 1);
    EXPECT_THAT(codes, ElementsAre(Pair(15, "one"), Pair(31, "two")));
}

} // namespace
} // namespace kestra::isis
