// The capability table as a whole. docs/capabilities.md pins each row; these tests check what must hold for all.
#include "platform/files.h"
#include "tests/TW_DS/source_fixture.h"
#include "tests/TW_DS/table_survey.h"

#include <gmock/gmock.h>

#include <set>

namespace kestra::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Opens in the constructor, where a refusal throws and so fails the test before its body runs.
// Each test gets its own fixture and so its own freshly opened source.
class Table : public SourceFixture {
protected:
    Table() { open(); }
};

// The default in the answer of MSG_GET must be that of MSG_GETDEFAULT, and one of the values.
void checkDefault(TW_UINT16 capability, const Container& values, const Item& defaultValue) {
    // Single values carry no separate default to compare, and ICAP_JPEGQUALITY is exempt among the
    // ranges; its reset below needs an exception too.
    if (values.kind == TWON_ENUMERATION) {
        // An index beyond the list makes at() throw instead of reading past the end.
        EXPECT_EQ(values.items.at(values.defaultIndex), defaultValue);
    } else if (values.kind == TWON_RANGE && capability != ICAP_JPEGQUALITY) {
        EXPECT_EQ(values.items[Container::DEFAULT], defaultValue);
        EXPECT_GE(defaultValue.number(), values.items[Container::MINIMUM].number());
        EXPECT_LE(defaultValue.number(), values.items[Container::MAXIMUM].number());
    }
}

// The mask from the source is taken as its promise, and each operation is then tried to see
// whether it is kept: a missing bit must lead to TWCC_CAPBADOPERATION, not to some other failure.
TEST_F(Table, EveryCapabilityAnswersEveryOperationAsItsMaskSays) {
    const std::vector<TW_UINT16> numbers = supportedCapabilities(host);
    // 82 standard and 419 custom capabilities. A new one changes these counts and also those of
    // the masks at the end.
    EXPECT_EQ(numbers.size(), 501U);
    EXPECT_TRUE(std::ranges::is_sorted(numbers));
    EXPECT_EQ(std::ranges::count_if(numbers, [](TW_UINT16 number) { return number < CAP_CUSTOMBASE; }), 82);

    std::map<TW_UINT32, int> masks;
    for (const TW_UINT16 capability : numbers) {
        SCOPED_TRACE(nameOf(capability));
        // Without this, a refusal could stem from the pixel type or compression in force rather
        // than from the mask.
        makeAvailable(host, capability);
        const TW_UINT32 mask = host.support(capability);
        ++masks[mask];
        const auto answer = [&](TW_UINT16 operation) {
            return mask & operation ? success() : failure(TWCC_CAPBADOPERATION);
        };

        const Container values = host.get(capability);
        const Container current = host.get(capability, MSG_GETCURRENT);
        const Container defaults = host.get(capability, MSG_GETDEFAULT);
        EXPECT_EQ(current.itemType, values.itemType);
        EXPECT_EQ(defaults.itemType, values.itemType);
        // An array's default is a list, perhaps an empty one, so it has no single first item to
        // check.
        if (values.kind != TWON_ARRAY)
            checkDefault(capability, values, defaults.items.front());

        // Hands back what the source itself has just answered, so that a failure can only be about
        // the operation and not about the value. The constraint on the next line does the same
        // with the whole container.
        EXPECT_EQ(host.set(capability, current), answer(TWQC_SET));
        EXPECT_EQ(host.set(capability, values, MSG_SETCONSTRAINT), answer(TWQC_SETCONSTRAINT));
        const CapabilityAnswer reset = host.query(capability, MSG_RESET);
        EXPECT_EQ(reset.result, answer(TWQC_RESET));
        // A reset answers with the value it has restored, in the same container as MSG_GETDEFAULT;
        // the quality answers 75 instead.
        if (mask & TWQC_RESET) {
            EXPECT_EQ(reset.container, capability == ICAP_JPEGQUALITY ? Container::oneValue(TWTY_INT16, 75) : defaults);
        }
        // Checked after each capability, so that a container left unfreed is traced to the one
        // that caused it.
        EXPECT_EQ(host.memory().liveBlocks(), 0U);
    }
    // The masks add up TWAIN's bits. 13 is 1 + 4 + 8: get, get default and get current, so
    // read-only. 31 adds set (2) and reset (16), and 63 adds set constraint (32). The counts 28,
    // 415 and 58 make up the 501.
    EXPECT_THAT(masks, ElementsAre(Pair(13, 28), Pair(31, 415), Pair(63, 58)));
}

// MSG_GET shows neither of these.
TEST_F(Table, OnlySomeSwitchesRefuseATwoAndArraysTakeOnlyTheirOwnItems) {
    std::vector<TW_UINT16> strictSwitches;
    std::map<TW_UINT16, std::vector<int>> arrayItems;
    for (const TW_UINT16 capability : supportedCapabilities(host)) {
        if (!(host.support(capability) & TWQC_SET))
            continue;
        const Container defaults = host.get(capability, MSG_GETDEFAULT);
        // 2 is neither TRUE nor FALSE. The switches that take it are left holding it, which does
        // not matter to the ones after them.
        if (defaults.itemType == TWTY_BOOL && host.set(capability, 2).failed())
            strictSwitches.push_back(capability);
        // Tries the items 0 to 9 one at a time, each as an array of its own. The kind and the
        // number do not change during the loop; they stand in its condition only to skip it. An
        // array that takes none of the items gets no entry in the map.
        for (int item = 0; defaults.kind == TWON_ARRAY && capability != CAP_DEVICEEVENT && item < 10; ++item)
            if (!host.setArray(capability, {item}).failed())
                arrayItems[capability].push_back(item);
    }

    // In ascending order of number, as the source lists them.
    EXPECT_THAT(strictSwitches,
                ElementsAre(CAP_FEEDERENABLED, CAP_AUTOFEED, CAP_INDICATORS, CAP_AUTOSCAN, CAP_DUPLEXENABLED,
                            CAP_PRINTERENABLED, CAP_CAMERAENABLED, ICAP_UNDEFINEDIMAGESIZE, ICAP_EXTIMAGEINFO));
    // The items need not be consecutive: CAP_DOUBLEFEEDDETECTIONRESPONSE refuses 2 but takes 3.
    const std::map<TW_UINT16, std::vector<int>> expected{
        {CAP_CAMERAORDER, {0, 1, 2}},
        {CAP_DOUBLEFEEDDETECTION, {0}},
        {CAP_DOUBLEFEEDDETECTIONRESPONSE, {0, 1, 3}},
        {CAP_PRINTERINDEXTRIGGER, {0, 1, 2, 3, 4, 5, 6}},
        {ICAP_FILTER, {0, 1, 2, 3}},
        {KESCAP_DELETE_PATCHTYPES, {0, 1, 2, 3, 4, 5}},
        {KESCAP_INTG_DETECT, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    EXPECT_EQ(arrayItems, expected);
}

// Where a capability's name holds the first text, the path of its field must hold one of the others.
const std::pair<const char*, std::vector<const char*>> NAME_PARTS[] = {
    {"KESCAP_F_", {"sides[0]", "bates[0]"}},
    {"KESCAP_R_", {"sides[1]", "bates[1]"}},
    {"KESCAP_FR_", {"sides[1]"}},
    {"KESCAP_F_C_", {".color."}},
    {"KESCAP_R_C_", {".color."}},
    {"KESCAP_F_G_", {".gray."}},
    {"KESCAP_R_G_", {".gray."}},
    {"KESCAP_F_B_", {".bitonal."}},
    {"KESCAP_R_B_", {".bitonal."}},
    {"KESCAP_FR_B_", {".bitonal."}},
    {"COUNTER1", {"counter[0]"}},
    {"COUNTER2", {"counter[1]"}},
    {"COUNTER3", {"counter[2]"}},
    {"COUNTER4", {"counter[3]"}},
    {"DROPOUT_1", {"eraseFilter[0]", "EraseFilter1"}},
    {"DROPOUT_2", {"eraseFilter[1]", "EraseFilter2"}},
    {"DROPOUT_3", {"eraseFilter[2]", "EraseFilter3"}},
    {"_TOP", {"Top"}},
    {"LEFT", {"Left", "left"}},
    {"_RIGHT", {"Right", "right"}},
    {"_BOTTOM", {"Bottom"}},
    {"_WIDTH", {"Width", "FormatW"}},
    {"_HEIGHT", {"Height", "FormatH"}},
    {"_MIN", {"Min"}},
    {"_MAX", {"Max"}},
    {"_CURR_AT", {"current"}},
    {"_NEXT_AT", {"next", "Next"}},
};

// Catches rows of the table that were copied and only half adapted: two capabilities on one field
// fail the insertion, and a field of the wrong side, colour or counter fails the comparison with
// the name.
TEST_F(Table, EachPlainCapabilityChangesOneFieldOfItsOwnThatFitsItsName) {
    std::set<std::string> fields;
    for (const auto& [capability, changes] : changePlainCapabilities(host)) {
        const std::string name = nameOf(capability);
        SCOPED_TRACE(name);
        // Has to stop the test, because the next line reads the first change.
        ASSERT_EQ(changes.size(), 1U);
        const std::string& path = changes.begin()->first;
        EXPECT_TRUE(fields.insert(path).second) << path << " belongs to another capability.";

        // All the parts found in a name apply together. A name with KESCAP_F_C_ also holds
        // KESCAP_F_, so its path needs ".color." as well as "sides[0]" or "bates[0]". A name
        // without any of the parts passes unchecked.
        for (const auto& [inName, inPath] : NAME_PARTS) {
            const auto isInPath = [&](const char* part) { return path.find(part) != std::string::npos; };
            EXPECT_TRUE(name.find(inName) == std::string::npos || std::ranges::any_of(inPath, isInPath)) << path;
        }
    }
    // Guards against a survey that skips capabilities, which the loop could not notice.
    EXPECT_EQ(fields.size(), 396U);
}

TEST_F(Table, TheOtherCapabilitiesChangeTheFieldsThatTheyStandFor) {
    // `changes` lists only the fields that move, so what is expected depends on the state before.
    // A case with no changes is a setting that the source keeps without writing it to the profile.
    struct Case {
        TW_UINT16 capability;
        Item value;
        FieldValues changes;
    };
    // Longer than the 255 characters that TWAIN's largest fixed string holds, so a cut on the way
    // would show.
    const std::string longText(300, 't');
    const Case cases[] = {
        {ICAP_BRIGHTNESS, 1000, {{"imagePresets.brightness", 100}}},
        {ICAP_CONTRAST, -1000, {{"imagePresets.contrast", 0}}},
        {ICAP_SHADOW, 12, {{"imagePresets.blackLevel", 12}}},
        {ICAP_HIGHLIGHT, 240, {{"imagePresets.whiteLevel", 240}}},
        {ICAP_AUTOMATICDESKEW, false, {{"paper.enableDeskew", false}}},
        {ICAP_AUTOMATICROTATE, true, {{"paper.textOrientation", true}}},
        {CAP_PRINTERINDEXSTEP, 5, {{"counter[0].incrValue", 5}}},
        {ICAP_BITORDER, TWBO_LSBFIRST, {}},
        {ICAP_UNDEFINEDIMAGESIZE, true, {}},
        {ICAP_AUTOMATICCOLORNONCOLORPIXELTYPE, TWPT_GRAY, {}},
        {KESCAP_F_ENABLE, 5, {{"sides[0].enabledBitonal", true}}},
        {KESCAP_R_ENABLE, 0, {{"sides[1].enabledColor", false}}},
        {KESCAP_R_CD_ENABLE, true, {{"sides[1].enabledStreamControl", true}}},
        {KESCAP_R_CD_AUTOMATIC_ACTIVE,
         false,
         {{"sides[1].enabledStreamControl", false}, {"sides[1].streamControl.defaultStream", 0}}},
        {KESCAP_IMP_ON, 2, {{"annotations.sides[0].isOnDefault", true}}},
        {KESCAP_BS_ON, 2, {{"annotations.bates[1].isOnDefault", true}}},
        {KESCAP_BARCODE_TRIG_VALUE_H, longText, {{"scanner.barcodeTriggerValue", longText}}},
        {KESCAP_BARCODE2D_TRIG_VALUE_H, longText, {{"scanner.barcode2DTriggerValue", longText}}},
        {KESCAP_FEEDERHEIGHT_OFFSET, -50, {{"paper.feedingHeight", -50}}},
        {KESCAP_BORDERS_LEFT, -1500, {{"imagePresets.bordersLeft", -1500}}},
        {KESCAP_COUNTER2, UINT32_MAX, {{"counter[1].value", -1}}},
    };
    // The cases count on the defaults, and the watch must start after the reset, or the first case
    // would also report what the reset changed.
    ASSERT_EQ(host.resetAll(), success());
    ProfileWatch profile(host);
    // The cases run in order on one source and build on each other. KESCAP_R_CD_AUTOMATIC_ACTIVE
    // reports enabledStreamControl as turned off only because KESCAP_R_CD_ENABLE has turned it on
    // just before.
    for (const auto& [capability, value, changes] : cases) {
        SCOPED_TRACE(nameOf(capability));
        EXPECT_EQ(host.set(capability, value), success());
        // Read back in the capability's own terms, although the profile may hold another number: a
        // brightness of 1000 is stored as 100, a contrast of -1000 as 0, and a counter of
        // UINT32_MAX as -1, which has the same 32 bits.
        EXPECT_EQ(host.current(capability), value);
        EXPECT_EQ(profile.changes(), changes);
    }
}

// TWAIN numbers the patch codes in one order for reading and in another for counting, and the profile in a third.
TEST_F(Table, EachItemOfAListChangesTheFieldThatItStandsFor) {
    // The value is part of a case because the fields differ in kind: deletePatch1 is a switch,
    // while incrBy holds a single code, such as 4 for TWCT_PATCH1 and 1 for TWCT_PATCHT.
    const struct {
        TW_UINT16 capability;
        int item;
        const char* field;
        FieldValue value;
    } cases[] = {
        {KESCAP_DELETE_PATCHTYPES, TWPCH_PATCH1, "scanner.deletePatch1", true},
        {KESCAP_DELETE_PATCHTYPES, TWPCH_PATCH2, "scanner.deletePatch2", true},
        {KESCAP_DELETE_PATCHTYPES, TWPCH_PATCH3, "scanner.deletePatch3", true},
        {KESCAP_DELETE_PATCHTYPES, TWPCH_PATCH4, "scanner.deletePatch4", true},
        {KESCAP_DELETE_PATCHTYPES, TWPCH_PATCH6, "scanner.deletePatch6", true},
        {KESCAP_DELETE_PATCHTYPES, TWPCH_PATCHT, "scanner.deletePatchT", true},
        {CAP_PRINTERINDEXTRIGGER, TWCT_PATCH1, "counter[0].incrBy", 4},
        {CAP_PRINTERINDEXTRIGGER, TWCT_PATCH2, "counter[0].incrBy", 2},
        {CAP_PRINTERINDEXTRIGGER, TWCT_PATCH3, "counter[0].incrBy", 3},
        {CAP_PRINTERINDEXTRIGGER, TWCT_PATCH4, "counter[0].incrBy", 5},
        {CAP_PRINTERINDEXTRIGGER, TWCT_PATCHT, "counter[0].incrBy", 1},
        {CAP_PRINTERINDEXTRIGGER, TWCT_PATCH6, "counter[0].incrBy", 6},
        {KESCAP_INTG_DETECT, 1, "scanner.intDetectH", true},
        {KESCAP_INTG_DETECT, 3, "scanner.intDetectDamage", true},
        {KESCAP_INTG_DETECT, 4, "scanner.intDetectBlankPageF", 1},
        {KESCAP_INTG_DETECT, 7, "scanner.intDetectBlankPageB", 2},
    };
    ProfileWatch profile(host);
    for (const auto& [capability, item, field, value] : cases) {
        // Starts each case from an empty list. Otherwise going from TWPCH_PATCH1 to TWPCH_PATCH2
        // would also report deletePatch1 as turned off.
        ASSERT_EQ(host.setArray(capability, {}), success());
        // Called only to swallow what the clearing changed; the result is of no interest.
        profile.changes();
        ASSERT_EQ(host.setArray(capability, {item}), success());
        EXPECT_EQ(profile.changes(), (FieldValues{{field, value}}));
    }
}

TEST_F(Table, SizesAndResolutionsAreOfferedInTheOrderOfTheProfilesCodes) {
    ProfileWatch profile(host);
    for (const auto& [capability, field] :
         {std::pair(ICAP_SUPPORTEDSIZES, "paper.formatSelection"), {ICAP_XRESOLUTION, "resolution.resMode"}}) {
        // The position in the list is the code: the first value must store 0, the next 1, and so
        // on. Since only changes are reported, the test also relies on the source not starting at
        // code 0, and on each value leaving all other fields alone.
        int code = 0;
        for (const Item& value : host.get(capability).items) {
            ASSERT_EQ(host.set(capability, value), success());
            EXPECT_EQ(profile.changes(), (FieldValues{{field, code++}}));
        }
    }
}

TEST_F(Table, TheSupportedDataArgumentTypesAreListedByGroup) {
    // The upper 16 bits hold the data group, 1 for DG_CONTROL and 2 for DG_IMAGE, and the lower
    // ones the type. DAT_CAPABILITY is 0x0001 and gives 0x10001; DAT_IMAGEINFO is 0x0101 and gives
    // 0x20101.
    Items expected;
    for (const TW_UINT16 type :
         {DAT_CAPABILITY, DAT_EVENT, DAT_IDENTITY, DAT_PENDINGXFERS, DAT_SETUPMEMXFER, DAT_SETUPFILEXFER, DAT_STATUS,
          DAT_USERINTERFACE, DAT_XFERGROUP, DAT_CUSTOMDSDATA, DAT_DEVICEEVENT, DAT_FILESYSTEM, DAT_METRICS,
          DAT_ENTRYPOINT, KESDAT_FEEDER, KESDAT_OUTPUT})
        expected.emplace_back(0x10000 + type);
    for (const TW_UINT16 type : {DAT_IMAGEINFO, DAT_IMAGELAYOUT, DAT_IMAGEMEMXFER, DAT_IMAGENATIVEXFER,
                                 DAT_IMAGEFILEXFER, DAT_EXTIMAGEINFO, DAT_ICCPROFILE, DAT_IMAGEMEMFILEXFER})
        expected.emplace_back(0x20000 + type);

    // Arrays are compared item by item, so the order counts as well.
    for (const TW_UINT16 message : {MSG_GET, MSG_GETDEFAULT})
        EXPECT_EQ(host.get(CAP_SUPPORTEDDATS, message), Container::array(TWTY_UINT32, expected));
}

TEST_F(Table, ResettingAllGoesByAscendingNumber) {
    // Moves the plain capabilities off their present values first, so that the reset has something
    // to undo.
    changePlainCapabilities(host);
    // Below the default of the threshold for deleting, whose reset would be refused if it came first.
    ASSERT_EQ(host.set(KESCAP_F_BPD_MARK_THRESHOLD, 10), success());
    ASSERT_EQ(host.resetAll(), success());

    // The highest number that writes a field has the last word, and the others on that field have the same default.
    // Only these two read otherwise: the rotation is KESCAP_INPUT_ORIENTATION's, and the quality is 100 without JPEG.
    const std::map<TW_UINT16, Item> otherwise{{ICAP_ROTATION, 90}, {ICAP_JPEGQUALITY, 100}};
    for (const TW_UINT16 capability : supportedCapabilities(host)) {
        // Read-only capabilities take no part in a reset.
        if (!(host.support(capability) & TWQC_RESET))
            continue;
        SCOPED_TRACE(nameOf(capability));
        if (otherwise.contains(capability))
            EXPECT_EQ(host.current(capability), otherwise.at(capability));
        else
            EXPECT_EQ(host.get(capability, MSG_GETCURRENT), host.get(capability, MSG_GETDEFAULT));
    }
    // The loop has read this switch only for the camera side that was selected after the reset, so
    // it is read once more for the bottom.
    ASSERT_EQ(host.set(CAP_CAMERASIDE, TWCS_BOTTOM), success());
    EXPECT_EQ(host.current(ICAP_PATCHCODEDETECTIONENABLED), false);
}

TEST_F(Table, TwoDefaultsComeFromTheConfiguration) {
    // The fixture has already opened the source under the default configuration. A new one is read
    // only after loading again, hence the order: close, unload, configure, open.
    ASSERT_EQ(host.close(), success());
    host.unload();
    configure("[General]\napiqueue=20\n[Compatibility]\nxfermechdefaultsemantics=1\n");
    open();

    EXPECT_EQ(host.current(ICAP_XFERMECH), TWSX_MEMORY);
    EXPECT_EQ(host.current(CAP_MAXBATCHBUFFERS), 20);
    // The configured queue also limits what an application may choose: with 20 in force, 8 is
    // refused.
    EXPECT_EQ(host.set(CAP_MAXBATCHBUFFERS, 8), failure(TWCC_BADVALUE));
}

TEST_F(Table, TheReferenceIsUpToDate) {
    const std::string document = platform::readFile(CAPABILITY_REFERENCE).value();
    // Keeps the introduction written by hand and replaces all from the first table on. Should the
    // heading be missing, find returns npos, the whole document is kept and the tables are added
    // after it, so the comparison fails as it should.
    const std::string fresh = document.substr(0, document.find("## Standard capabilities")) + capabilityReference(host);
    if (fresh != document) {
        // The new version goes to the build folder and not over the document, so that a change of
        // the table is accepted by hand and the test does not pass by itself on the next run.
        const auto file = binaryFolder() / "capabilities.md";
        platform::writeFile(file, fresh);
        FAIL() << "The table has changed. If that is intended, copy " << file << " over " << CAPABILITY_REFERENCE;
    }
}

} // namespace
} // namespace kestra::test
