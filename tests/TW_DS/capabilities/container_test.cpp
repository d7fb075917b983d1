// The four kinds of container: their bytes, what they accept, and constraints.
#include "tests/TW_DS/capabilities/negotiation.h"

namespace kestra::test {
namespace {

using Containers = Negotiation;
using testing::ElementsAre;

// Blanks are for the reader.
std::vector<uint8_t> bytes(std::string hex, size_t paddedTo = 0) {
    std::erase(hex, ' ');
    // The rest stays zero, so a case can name the size of a string item and leave out the zeros
    // after its text.
    std::vector<uint8_t> result(std::max(hex.size() / 2, paddedTo));
    for (size_t i = 0; i < hex.size() / 2; ++i)
        result[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return result;
}

Container brightness(Item minimum, Item maximum, Item step, Item current) {
    return Container::range(TWTY_FIX32, minimum, maximum, step, 0, current);
}

TEST_F(Containers, AnswersHaveExactlyTheseBytes) {
    // Some values change on the way out. Brightness 37 counts steps of 20 up from -1000 and reads
    // -260 (FCFE), gamma 225 is 2.25 (2 and 0x4000 of 65536), and 300 keeps just its low byte, 2C,
    // in an 8-bit item.
    given("paper.feedingHeight=-5 imagePresets.bordersTop=-5 imagePresets.brightness=37 imagePresets.gammaGreen=225 "
          "counter[0].value=-2 sides[0].bitonal.brightness=300 sides[0].bitonal.pixelFilter=-42 "
          "interfacing.ifImageOrder=Cc");
    // Numbers are little-endian, the item type first. After its item a one-value answer has four
    // spare zero bytes, except for MSG_QUERYSUPPORT, and after the last item an array or
    // enumeration has two. The sizes count them: 40 is 2 for the type, 34 for a TW_STR32 and 4
    // spare.
    const struct {
        TW_UINT16 capability, message, kind;
        const char* hex;
        size_t size = 0;
    } cases[] = {
        {KESCAP_FEEDERHEIGHT_OFFSET, MSG_GETCURRENT, TWON_ONEVALUE, "0000 FB 00000000"},
        {CAP_XFERCOUNT, MSG_GET, TWON_ONEVALUE, "0100 FFFF 00000000"},
        {ICAP_AUTODISCARDBLANKPAGES, MSG_GETDEFAULT, TWON_ONEVALUE, "0200 FEFFFFFF 00000000"},
        {KESCAP_F_B_BRIGHTNESS, MSG_GETCURRENT, TWON_ONEVALUE, "0300 2C 00000000"},
        {ICAP_PIXELTYPE, MSG_RESET, TWON_ONEVALUE, "0400 0200 00000000"},
        {KESCAP_COUNTER1, MSG_GET, TWON_ONEVALUE, "0500 FEFFFFFF 00000000"},
        {CAP_INDICATORS, MSG_GETCURRENT, TWON_ONEVALUE, "0600 0100 00000000"},
        {ICAP_GAMMA, MSG_GET, TWON_ONEVALUE, "0700 0200 0040 00000000"},
        {KESCAP_INTF_IMAGE_ORDER, MSG_GET, TWON_ONEVALUE, "0900 4363", 40},
        {KESCAP_API_VERSION, MSG_GETDEFAULT, TWON_ONEVALUE, "0A00", 72},
        {CAP_AUTHOR, MSG_GET, TWON_ONEVALUE, "0B00", 136},
        {KESCAP_SCANNER_PROFILE, MSG_GETCURRENT, TWON_ONEVALUE, "0C00 72656D6F7465", 262},
        {ICAP_PIXELTYPE, MSG_QUERYSUPPORT, TWON_ONEVALUE, "0200 1F000000"},
        {0xFFFF, MSG_QUERYSUPPORT, TWON_ONEVALUE, "0200 00000000"},

        {CAP_CAMERAORDER, MSG_GET, TWON_ARRAY, "0400 03000000 0200 0100 0000 0000"},
        {CAP_DEVICEEVENT, MSG_GETDEFAULT, TWON_ARRAY, "0400 00000000 0000"},

        {CAP_CAMERASIDE, MSG_GET, TWON_ENUMERATION, "0400 03000000 01000000 01000000 0200 0000 0100 0000"},
        {CAP_INDICATORS, MSG_GET, TWON_ENUMERATION, "0600 02000000 01000000 01000000 0000 0100 0000"},
        {ICAP_XRESOLUTION, MSG_GET, TWON_ENUMERATION,
         "0700 05000000 01000000 01000000 96000000 C8000000 2C010000 90010000 58020000 0000"},
        {KESCAP_INPUT_ORIENTATION, MSG_GET, TWON_ENUMERATION,
         "0400 04000000 03000000 03000000 0000 B400 0E01 5A00 0000"},
        // The live value is not in the list.
        {KESCAP_F_B_PIXELFILTER, MSG_GET, TWON_ENUMERATION, "0300 03000000 03000000 01000000 00 01 02 0000"},

        {KESCAP_FEEDERHEIGHT_OFFSET, MSG_GET, TWON_RANGE, "0000 CE000000 32000000 01000000 00000000 FB000000"},
        {ICAP_JPEGQUALITY, MSG_GET, TWON_RANGE, "0100 01000000 64000000 01000000 FEFF0000 64000000"},
        {CAP_SHEETCOUNT, MSG_GET, TWON_RANGE, "0500 00000000 FFFFFFFF 01000000 00000000 00000000"},
        {ICAP_BRIGHTNESS, MSG_GET, TWON_RANGE, "0700 18FC0000 E8030000 14000000 00000000 FCFE0000"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(capName(each.capability) + ' ' + msgName(each.message));
        const CapabilityAnswer answer = host.query(each.capability, each.message);
        EXPECT_EQ(answer.container.kind, each.kind);
        EXPECT_EQ(answer.block, bytes(each.hex, each.size));
    }
}

TEST_F(Containers, RequestsAreReadByteForByte) {
    open();
    // An enumeration sets the item at its current index: index 1 picks 0100, and the 6300 before
    // it goes unchecked. An index of 2 for two items and a count larger than the block are
    // refused. FIX32 has the whole number first: FFFF 0080 is -1 + 0.5, or -0.5, which becomes 0,
    // and 300.5 becomes 300.
    const struct {
        TW_UINT16 capability, kind;
        const char* hex;
        TwainResult result;
        Item afterwards;
    } cases[] = {
        // What follows a small item is not looked at.
        {KESCAP_FEEDERHEIGHT_OFFSET, TWON_ONEVALUE, "0000 FB 111111", OK, -5},
        {CAP_XFERCOUNT, TWON_ONEVALUE, "0100 0700 FFFF", OK, 7},
        {CAP_XFERCOUNT, TWON_ONEVALUE, "0200 FFFFFFFF", BAD_VALUE, 7},
        {CAP_XFERCOUNT, TWON_ENUMERATION, "", BAD_VALUE, 7},
        {ICAP_GAMMA, TWON_ONEVALUE, "0700 0200 0040", OK, 2.25},

        {ICAP_AUTOMATICROTATE, TWON_ONEVALUE, "0600 0200 0000", OK, true},
        {CAP_INDICATORS, TWON_ONEVALUE, "0600 0200 0000", BAD_VALUE, true},
        {ICAP_XRESOLUTION, TWON_ONEVALUE, "0700 2C01 0080", OK, 300},
        {ICAP_ROTATION, TWON_ONEVALUE, "0700 B400 0000", OK, 180},
        {ICAP_ROTATION, TWON_ONEVALUE, "0700 5A00 0080", BAD_VALUE, 180},
        {CAP_PRINTER, TWON_ENUMERATION, "0400 02000000 01000000 00000000 6300 0100", OK, 1},
        {CAP_PRINTER, TWON_ENUMERATION, "0400 02000000 02000000 00000000 0000 0000", BAD_VALUE, 1},
        {CAP_PRINTER, TWON_ENUMERATION, "0400 FFFFFFFF FEFFFF0F 00000000 0000", BAD_VALUE, 1},
        {CAP_PRINTER, TWON_RANGE, "", BAD_VALUE, 1},

        {ICAP_BRIGHTNESS, TWON_RANGE, "0700 00000000 00000000 00000000 00000000 28000000", OK, 40},
        {ICAP_BRIGHTNESS, TWON_ONEVALUE, "0700 FFFF 0080", OK, 0},
        {ICAP_BRIGHTNESS, TWON_ARRAY, "", BAD_VALUE, 0},
    };
    // The cases share one session, so a refused request must leave what an earlier case set, such
    // as 7 for CAP_XFERCOUNT or 180 for ICAP_ROTATION.
    for (const auto& each : cases) {
        SCOPED_TRACE(capName(each.capability) + ' ' + each.hex);
        EXPECT_EQ(host.setBlock(each.capability, each.kind, bytes(each.hex)), each.result);
        expectCurrent(each.capability, each.afterwards);
    }

    // A text need not end within its item, but an answer does.
    std::vector<uint8_t> text = bytes("0900");
    text.resize(2 + sizeof(TW_STR32), 'x');
    EXPECT_EQ(host.setBlock(KESCAP_INTF_IMAGE_ORDER, TWON_ONEVALUE, text), OK);
    // All 34 bytes of the TW_STR32 were x; the last gives way to the terminating zero, which
    // leaves 33.
    expectCurrent(KESCAP_INTF_IMAGE_ORDER, std::string(33, 'x'));

    TW_CAPABILITY empty{CAP_XFERCOUNT, TWON_ONEVALUE, nullptr};
    EXPECT_EQ(host.send(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &empty), BAD_VALUE);
    EXPECT_EQ(host.send(DG_CONTROL, DAT_CAPABILITY, MSG_GET, nullptr), BAD_VALUE);
}

TEST_F(Containers, AnArrayKeepsOrderAndRepeatsOfAllowedValues) {
    open();
    setList(CAP_CAMERAORDER, {0, 2, 0});
    setList(CAP_CAMERAORDER, {1, 3}, BAD_VALUE);
    EXPECT_EQ(host.set(CAP_CAMERAORDER, Container::oneValue(TWTY_UINT16, 1)), BAD_VALUE);
    EXPECT_EQ(host.set(CAP_CAMERAORDER, Container::array(TWTY_UINT32, {1})), BAD_VALUE);
    // The count promises far more items than the block holds, so it has to be checked against the
    // block's size.
    EXPECT_EQ(host.setBlock(CAP_CAMERAORDER, TWON_ARRAY, bytes("0400 FFFFFFFF 0100")), BAD_VALUE);
    expectItems(CAP_CAMERAORDER, {0, 2, 0});

    // An empty list is a valid constraint for an array and becomes its value, while an enumeration
    // refuses one. The reset brings the default order back.
    constrain(CAP_CAMERAORDER, Container::array(TWTY_UINT16, {}));
    expectItems(CAP_CAMERAORDER, {});
    EXPECT_EQ(host.get(CAP_CAMERAORDER, MSG_RESET).items, (Items{2, 1, 0}));
}

TEST_F(Containers, AnEnumerationIsNarrowedUntilItIsReset) {
    open();
    const auto list = [](Items items, TW_UINT32 current, TW_UINT32 preset = 0) {
        return Container::enumeration(TWTY_UINT16, std::move(items), current, preset);
    };
    constrain(ICAP_ORIENTATION, list({3, 1, 3}, 2));
    constrain(ICAP_ORIENTATION, list({}, 0), BAD_VALUE);
    constrain(ICAP_ORIENTATION, list({1, 4}, 0), BAD_VALUE);
    set(ICAP_ORIENTATION, TWOR_ROT180, BAD_VALUE);
    // The constraint chose the 3 at index 2, but the answer names the first place where 3 occurs,
    // 0. The default value, 0, is not among the items, so its index is 3, one past the last.
    EXPECT_EQ(host.get(ICAP_ORIENTATION), list({3, 1, 3}, 0, 3));

    // A single value moves the current item and leaves the narrowed list as it was.
    constrain(ICAP_ORIENTATION, Container::oneValue(TWTY_UINT16, 1));
    EXPECT_EQ(host.get(ICAP_ORIENTATION), list({3, 1, 3}, 1, 3));

    EXPECT_EQ(host.reset(ICAP_ORIENTATION), OK);
    EXPECT_EQ(host.get(ICAP_ORIENTATION), list({0, 1, 2, 3, 5}, 0));
    constrain(ICAP_PIXELTYPE, list({0}, 0), BAD_OPERATION);
}

TEST_F(Containers, ARangeRoundsBetweenItsSteps) {
    open();
    const Container full = brightness(-1000, 1000, 20, 0);
    const Container tens = Container::range(TWTY_UINT8, 0, 255, 10, 0, 0);
    const Container odd = Container::range(TWTY_UINT8, 1, 9, 2, 1, 1);
    const Container levels = Container::range(TWTY_FIX32, 0, 255, 1, 0, 0);
    const Container huge = Container::range(TWTY_UINT32, 0, 0xFFFFFFFFU, 0x80000000U, 0, 0);
    // A value between steps goes up, not to the nearest: -15 becomes 0 and not -20. The maximum
    // stops it: 255 by tens would reach 260, and 0x80000001 would reach 2^32, which a 32-bit item
    // cannot hold. 4 lies off the odd steps but stays as it is, with CHECK_STATUS. A value outside
    // the bounds is refused, not moved to the nearer one.
    const struct {
        TW_UINT16 capability;
        const Container& range;
        Item value;
        TwainResult result;
        Item afterwards;
    } cases[] = {
        {ICAP_BRIGHTNESS, full, 15, CHECK_STATUS, 20},
        {ICAP_BRIGHTNESS, full, -15, CHECK_STATUS, 0},
        {ICAP_BRIGHTNESS, full, -985, CHECK_STATUS, -980},
        {ICAP_BRIGHTNESS, full, -1000, OK, -1000},
        {ICAP_BRIGHTNESS, full, 1010, BAD_VALUE, 0},
        {ICAP_BRIGHTNESS, full, -1020, BAD_VALUE, 0},
        {KESCAP_BARCODE_THRESHOLD, tens, 255, CHECK_STATUS, 255},
        {KESCAP_BARCODE_THRESHOLD, odd, 4, CHECK_STATUS, 4},
        {KESCAP_BARCODE_THRESHOLD, odd, 5, OK, 5},
        {CAP_PRINTERINDEXSTEP, huge, 0x80000001U, CHECK_STATUS, 0xFFFFFFFFU},
        {ICAP_SHADOW, levels, 12, OK, 12},
        {ICAP_SHADOW, levels, 40 + 1 / 65536.0, CHECK_STATUS, 41},
    };
    for (const auto& each : cases) {
        // The constraint also sets its own current value, so the refused 1010 and -1020 leave 0
        // and not the result of the case before.
        constrain(each.capability, each.range);
        set(each.capability, each.value, each.result);
        expectCurrent(each.capability, each.afterwards);
    }
}

TEST_F(Containers, ARangeIsNarrowedUntilItIsReset) {
    open();
    constrain(ICAP_BRIGHTNESS, brightness(-520, 520, 40, 40));
    // In turn: 30 does not fit the original steps of 20, the minimum is below -1000, the maximum
    // is above 1000, and the step is negative. The comparison after the loop shows that a refusal
    // leaves the earlier constraint whole.
    for (const Container& refused : {brightness(-500, 500, 30, 0), brightness(-2000, 500, 20, 0),
                                     brightness(0, 1020, 20, 0), brightness(-500, 500, -20, 0)})
        constrain(ICAP_BRIGHTNESS, refused, BAD_VALUE);
    EXPECT_EQ(host.get(ICAP_BRIGHTNESS), brightness(-520, 520, 40, 40));

    // The bounds stay although their current value is refused.
    constrain(ICAP_BRIGHTNESS, brightness(-100, 100, 0, 700), BAD_VALUE);
    set(ICAP_BRIGHTNESS, 60, CHECK_STATUS);
    // A step of 0 gives no steps to round to, so 60 stays, though with CHECK_STATUS.
    EXPECT_EQ(host.get(ICAP_BRIGHTNESS), brightness(-100, 100, 0, 60));

    EXPECT_EQ(host.reset(ICAP_BRIGHTNESS), OK);
    EXPECT_EQ(host.get(ICAP_BRIGHTNESS), brightness(-1000, 1000, 20, 0));
}

TEST_F(Containers, OlderApplicationsCannotConstrain) {
    const struct {
        TW_UINT16 major, minor, switchKind;
    } protocols[] = {{1, 9, TWON_ONEVALUE}, {2, 1, TWON_ENUMERATION}, {3, 0, TWON_ENUMERATION}};
    for (const auto [major, minor, switchKind] : protocols) {
        host.changeApplication(twainApplication(major, minor));
        open();
        for (const TW_UINT16 capability : {ICAP_PIXELTYPE, CAP_CAMERASIDE}) {
            constrain(capability, Container::enumeration(TWTY_UINT16, {1}, 0, 0));
            // The constraint works as a plain set: 1 becomes current, but the list keeps its three
            // items.
            EXPECT_EQ(host.get(capability).items.size(), 3U);
            expectCurrent(capability, 1);
        }
        // A switch is a single value for protocol 1.9 and a list of its two states for 2.1 and
        // 3.0.
        EXPECT_EQ(host.get(CAP_INDICATORS).kind, switchKind);
    }
}

TEST_F(Containers, AHandleCarriesATextOfAnyLength) {
    given();
    const std::string text(300, 'x');
    set(KESCAP_BARCODE_TRIG_VALUE_H, text);
    expectCurrent(KESCAP_BARCODE_TRIG_VALUE_H, text);
    // Both capabilities show the same text, but this one holds at most 255 characters, so it gets
    // the beginning.
    expectCurrent(KESCAP_BARCODE_TRIG_VALUE, text.substr(0, 255));
    EXPECT_THAT(host.get(KESCAP_BARCODE_TRIG_VALUE_H, MSG_GETDEFAULT).items, ElementsAre(""));
    // A null handle: the type, then eight zero bytes. It is refused, and the 300 characters set
    // before are still what is sent.
    EXPECT_EQ(host.setBlock(KESCAP_BARCODE_TRIG_VALUE_H, TWON_ONEVALUE, bytes("0F00", 10)), BAD_VALUE);
    expectSent("scanner.barcodeTriggerValue=" + text);

    EXPECT_THAT(host.get(KESCAP_BARCODE_TRIG_VALUE_H, MSG_RESET).items, ElementsAre(""));
    expectSent("scanner.barcodeTriggerValue=");
}

TEST_F(Containers, FailingMemoryLeavesNoBlockBehind) {
    open();
    // The argument passed below is the number of calls that still succeed, so 0 fails the next one
    // and 1 the one after.
    for (const auto fail : {&TwainMemory::failAllocation, &TwainMemory::failLock}) {
        for (const TW_UINT16 message : {MSG_GET, MSG_GETDEFAULT, MSG_QUERYSUPPORT}) {
            // One capability for each kind of container, and one whose text needs a block of its
            // own.
            for (const TW_UINT16 capability :
                 {CAP_XFERCOUNT, CAP_CAMERAORDER, ICAP_PIXELTYPE, ICAP_BRIGHTNESS, KESCAP_BARCODE_TRIG_VALUE_H}) {
                (host.memory().*fail)(0);
                EXPECT_EQ(host.query(capability, message).result, failure(TWCC_LOWMEMORY));
            }
        }
        // The text's block is there, but not its container.
        (host.memory().*fail)(1);
        EXPECT_EQ(host.query(KESCAP_BARCODE_TRIG_VALUE_H, MSG_GET).result, failure(TWCC_LOWMEMORY));
    }
    // A request whose container cannot be locked is answered as a bad value, not as low memory.
    host.memory().failLock();
    EXPECT_EQ(host.set(CAP_XFERCOUNT, Container::oneValue(TWTY_INT16, 1)), BAD_VALUE);
    EXPECT_THAT(host.takeFaults(), testing::IsEmpty());
}

} // namespace
} // namespace kestra::test
