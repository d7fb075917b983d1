// Where negotiation reaches the scanner at once: stages, arming, stored profiles, and the scanner's own reports.
#include "tests/TW_DS/capabilities/negotiation.h"

#include "platform/text.h"

namespace kestra::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr TwainResult OUT_OF_SEQUENCE = failure(TWCC_SEQERROR);

class WithTheScanner : public Negotiation {
protected:
    // The source has dealt with everything that the scanner sent before it answered this.
    void catchUp() { host.current(KESCAP_SCANNER_VERSION); }

    // Armed means ready, and the brake must agree with that: it is on in the ready state and off
    // in any other.
    bool isArmed() {
        const simulator::FirmwareStatus status = firmware.status();
        EXPECT_EQ(status.braked, status.state == KES_STATE_READY);
        return status.state == KES_STATE_READY;
    }
};

TEST_F(WithTheScanner, MessagesAreRefusedWhereTheyMakeNoSense) {
    open();
    for (const TW_UINT16 message : {MSG_GETFIRST, MSG_GETNEXT, MSG_GETHELP, MSG_GETLABEL, MSG_GETLABELENUM, MSG_OPENDS})
        EXPECT_EQ(host.query(ICAP_PIXELTYPE, message).result, BAD_OPERATION) << msgName(message);
    expectUnreadable(0x870B, failure(TWCC_CAPUNSUPPORTED));

    firmware.loadPaper(1);
    set(ICAP_CONTRAST, 20);
    ASSERT_EQ(host.enable(), OK);
    // While the source is enabled, resetting or setting a single capability is out of sequence,
    // but resetting all of them still works and takes the contrast from 20 back to 0.
    EXPECT_EQ(host.reset(ICAP_CONTRAST), OUT_OF_SEQUENCE);
    setList(CAP_DEVICEEVENT, {}, OUT_OF_SEQUENCE);
    EXPECT_EQ(host.resetAll(0), OK);
    expectCurrent(ICAP_CONTRAST, 0);

    ASSERT_EQ(host.disable(), OK);
    ASSERT_EQ(host.close(), OK);
    expectUnreadable(ICAP_PIXELTYPE, OUT_OF_SEQUENCE);
}

TEST_F(WithTheScanner, TheLogFollowsANegotiation) {
    open();
    host.get(CAP_PRINTER);
    host.set(ICAP_AUTOMATICROTATE, Container::oneValue(TWTY_BOOL, 1));
    host.set(CAP_CAMERAORDER, Container::array(TWTY_UINT16, {7}));
    // The records may come in any order and among others. The value 1 is logged as true because it
    // was passed as TWTY_BOOL.
    EXPECT_THAT(logRecords(), testing::IsSupersetOf({"info: CAP_PRINTER / MSG_GET (TWON_DONTCARE16)", "info:   Curr: 3",
                                                     "info:    Def: 3", "info:   cur-> 3", "info:         0",
                                                     "info: Get TWON_ENUMERATION", "info:  Value: 1 (true)",
                                                     "info:       7", "warning: Set on cap CAP_CAMERAORDER failed"}));
}

TEST_F(WithTheScanner, SelectingTheStartEventArmsTheScanner) {
    open();
    // The unknown 0x9999 is dropped and the repeated 2 is kept once, which is why the result is a
    // check status and not a failure. The list does not come back in the order given, and neither
    // of these events arms the scanner.
    setList(CAP_DEVICEEVENT, {TWDE_PAPERJAM, 2, 0x9999, 2}, CHECK_STATUS);
    expectItems(CAP_DEVICEEVENT, {2, TWDE_PAPERJAM});
    EXPECT_FALSE(isArmed());

    setList(CAP_DEVICEEVENT, {KESDE_START});
    EXPECT_TRUE(isArmed());
    // Resetting the list empties it, which disarms the scanner just as removing the start event
    // would.
    EXPECT_EQ(host.get(CAP_DEVICEEVENT, MSG_RESET).items, Items{});
    EXPECT_FALSE(isArmed());

    // The API sends only a profile that the scanner does not have yet.
    set(ICAP_CONTRAST, 40);
    // Arming takes two commands, and each is refused in turn. The contrast of 20 that the first
    // round leaves unsent gives the second round a profile to send before "ready" fails.
    for (const char* command : {"config", "ready"}) {
        firmware.refuse(command, ERR_SCANNER_INVALIDCONFIG);
        setList(CAP_DEVICEEVENT, {KESDE_START}, OPERATION_ERROR);
        // The source is no longer prepared, so a change sends nothing.
        firmware.clearCommands();
        set(ICAP_CONTRAST, 20);
        // Had the source still counted as armed after the refusal, the new contrast would have
        // gone out at once.
        EXPECT_THAT(firmware.commands(), IsEmpty());
    }
}

TEST_F(WithTheScanner, AnArmedScannerGetsEveryChange) {
    open();
    setList(CAP_DEVICEEVENT, {KESDE_START});
    firmware.clearCommands();
    set(ICAP_CONTRAST, 20);
    // A ready scanner has to be taken out of that state before it gets a new profile, and is made
    // ready again afterwards.
    EXPECT_EQ(firmware.commands().front(), "notready");
    // The range from -1000 to 1000 is mapped to 0 to 100: (20 + 1000) / 20 = 51.
    EXPECT_EQ(firmware.profile().imagePresets.contrast, 51);
    EXPECT_TRUE(isArmed());
    set(ICAP_CONTRAST, 2000, BAD_VALUE);
    EXPECT_TRUE(isArmed());

    // The answer to the reset had been built by then, and must not leak.
    set(KESCAP_BARCODE_TRIG_VALUE_H, "changed");
    // Here the scanner refuses because it is not idle, which is reported as a sequence error,
    // whereas the invalid profile above was an operation error. As "notready" goes first, the
    // scanner stays disarmed after the failure.
    firmware.refuse("config", ERR_SCANNER_NOTIDLE);
    EXPECT_EQ(host.reset(KESCAP_BARCODE_TRIG_VALUE_H), OUT_OF_SEQUENCE);
    EXPECT_EQ(firmware.status().state, KES_STATE_NOT_READY);
}

TEST_F(WithTheScanner, CountsAreSentAsSheets) {
    // Sets a count and compares the limit that the firmware holds right after it, without an
    // arming step in between.
    const auto expectLimit = [&](TW_UINT16 capability, int value, uint32_t sheets) {
        set(capability, value);
        EXPECT_EQ(firmware.status().sheetLimit, sheets) << capName(capability) << " = " << value;
    };
    open();
    expectLimit(CAP_XFERCOUNT, 10, 10);
    // 65537 does not fit into 16 bits; cut down to them, it would arrive as 1.
    expectLimit(CAP_SHEETCOUNT, 65537, 65537);
    set(CAP_XFERCOUNT, 0, BAD_VALUE);
    set(CAP_XFERCOUNT, -2, BAD_VALUE);
    // Neither the refused values nor the sheet count have touched the transfer count.
    expectCurrent(CAP_XFERCOUNT, 10);

    // Under this setting the transfer count means images, and the sheets are rounded up. With four
    // images to a sheet, 10 needs 3 sheets and 32767 needs 8192; -1 is sent as 0.
    open("xfercountsemantics=1");
    set(KESCAP_F_ENABLE, 7);
    expectLimit(CAP_XFERCOUNT, 10, 3);
    expectLimit(CAP_XFERCOUNT, 32767, 8192);
    expectLimit(CAP_XFERCOUNT, -1, 0);
    // This also resets KESCAP_F_ENABLE. With colour off on both sides, 10 transfers are 10 sheets
    // again.
    given("sides[*].enabledColor=0");
    expectLimit(CAP_XFERCOUNT, 10, 10);
}

TEST_F(WithTheScanner, AutoscanStartsTheScannerOnlyWhileEnabled) {
    open();
    set(CAP_AUTOSCAN, true);
    set(CAP_AUTOSCAN, false);
    firmware.loadPaper(2);
    ASSERT_EQ(host.enable(), OK);
    host.awaitNotification(MSG_XFERREADY);
    set(CAP_AUTOSCAN, false);
    // This one start belongs to enabling the source. Switching autoscan on before that has sent
    // none, and switching it off sends none either.
    EXPECT_EQ(firmware.commands("start").size(), 1U);
    set(CAP_AUTOSCAN, true);
    EXPECT_EQ(firmware.commands("start").size(), 2U);
}

TEST_F(WithTheScanner, AStoredProfileLocksTheSettingsUntilRemoteIsSelected) {
    // What a change to a locked setting returns: a failure, a check status that carries the
    // sequence error, or plain success.
    const std::pair<const char*, TwainResult> handlings[] = {
        {"profilehandling=0", NOT_NOW},
        {"profilehandling=1", {TWRC_CHECKSTATUS, TWCC_CAPSEQERROR}},
        {"profilehandling=2", OK},
    };
    for (const auto& [handling, locked] : handlings) {
        SCOPED_TRACE(handling);
        open(handling);
        set(KESCAP_SCANNER_PROFILE, "Nobody's", BAD_VALUE);
        set(KESCAP_SCANNER_PROFILE, "Invoices");
        expectCurrent(KESCAP_SCANNER_PROFILE_INTERNAL, true);
        // The last two arguments are the positions of the current and the default value:
        // "Invoices" is selected, "remote" is the default.
        EXPECT_EQ(host.get(KESCAP_SCANNER_PROFILE),
                  Container::enumeration(TWTY_STR255, {"remote", "Invoices", "Photos"}, 1, 0));

        set(ICAP_PIXELTYPE, TWPT_GRAY, locked);
        EXPECT_EQ(host.resetAll(0), locked);
        // The stored profile's own value stays in force even where the attempt to change it was
        // answered with OK.
        expectCurrent(ICAP_PIXELTYPE, TWPT_BW);
        set(CAP_XFERCOUNT, 3);

        set(KESCAP_SCANNER_PROFILE, "remote");
        expectCurrent(KESCAP_SCANNER_PROFILE_INTERNAL, false);
        // Going back to "remote" brings back the remote settings; the grey asked for in between
        // was not kept for later.
        expectCurrent(ICAP_PIXELTYPE, TWPT_RGB);
    }
}

TEST_F(WithTheScanner, TheDefaultProfileIsTheScannersRemoteOneOrElseTheFirst) {
    // A name in the scanner's list becomes the default itself; a name that is not in it gives way
    // to "remote", the first entry.
    for (const auto& [remoteName, expected] : {std::pair("Invoices", "Invoices"), {"Unlisted", "remote"}}) {
        ProfileData profile = firmware.profile();
        profile.name = remoteName;
        firmware.setProfile(profile);
        open();
        EXPECT_EQ(host.get(KESCAP_SCANNER_PROFILE, MSG_GETDEFAULT).items, Items{expected});
    }
}

TEST_F(WithTheScanner, ACounterOfAStoredProfileIsSetInTheScanner) {
    open();
    set(KESCAP_COUNTER2, 400);
    set(KESCAP_SCANNER_PROFILE, "Invoices");
    set(KESCAP_COUNTER2, 500);
    // The 400, set while "remote" was selected, has sent no command of its own. The id counts from
    // zero, so KESCAP_COUNTER2 is 1.
    EXPECT_THAT(firmware.commands("setcounter"), ElementsAre("setcounter 1 500"));

    // Refused twice: once for setting the counter and once for resetting it. Both failures must
    // leave the 500 in place.
    firmware.refuse("setcounter", ERR_SCANNER_NOTIDLE, 2);
    set(KESCAP_COUNTER2, 600, OPERATION_ERROR);
    EXPECT_THAT(logRecords(), Contains(testing::EndsWith("Could not set counter value of id 1 to 600-> 508")));
    EXPECT_EQ(host.reset(KESCAP_COUNTER2), OPERATION_ERROR);
    expectCurrent(KESCAP_COUNTER2, 500);
}

TEST_F(WithTheScanner, ProfileSelectionSurvivesRefusalsAndAnEmptyList) {
    open();
    // Selecting a stored profile takes both commands. If either is refused, the source must stay
    // on "remote".
    for (const char* command : {"selectconfig", "getconfig"}) {
        firmware.refuse(command, ERR_SCANNER_NOTIDLE);
        set(KESCAP_SCANNER_PROFILE, "Photos", OPERATION_ERROR);
        expectCurrent(KESCAP_SCANNER_PROFILE_INTERNAL, false);
    }

    // Sending our own profile ends with asking for the list anew.
    set(KESCAP_SCANNER_PROFILE, "Photos");
    firmware.refuse("configselection", ERR_SCANNER_NOTIDLE);
    // The reset fails on its last step, so the list is left empty. The default then falls back to
    // "remote", and the next reset fetches the list again.
    EXPECT_EQ(host.reset(KESCAP_SCANNER_PROFILE), OPERATION_ERROR);
    expectItems(KESCAP_SCANNER_PROFILE, {});
    EXPECT_EQ(host.get(KESCAP_SCANNER_PROFILE, MSG_GETDEFAULT).items, Items{"remote"});

    EXPECT_EQ(host.reset(KESCAP_SCANNER_PROFILE), OK);
    expectCurrent(KESCAP_SCANNER_PROFILE_INTERNAL, false);
    expectItems(KESCAP_SCANNER_PROFILE, {"remote", "Invoices", "Photos"});
}

TEST_F(WithTheScanner, TheScannerIsAskedAboutItself) {
    given("interfacing.ifWait=30");
    expectCurrent(CAP_DEVICEONLINE, true);
    expectCurrent(KESCAP_SCANNERNAME, "Travon S120");
    expectCurrent(CAP_SERIALNUMBER, "SIM0001");
    EXPECT_NE(host.current(KESCAP_API_VERSION), "");
    // Two refusals, because expectUnreadable asks twice: with MSG_GET and with MSG_GETCURRENT.
    firmware.refuse("getversion", ERR_SCANNER_NOTIDLE, 2);
    expectUnreadable(KESCAP_SCANNER_VERSION, OPERATION_ERROR);

    // With ifWait at 30 the feeder counts as loaded although no paper has been put in. With 0, the
    // scanner's own reports decide.
    expectCurrent(CAP_FEEDERLOADED, true);
    given("interfacing.ifWait=0");
    for (const TW_UINT16 capability : {CAP_FEEDERLOADED, KESCAP_FEEDERLOADED, KESCAP_FEEDERNEXTLOADED})
        expectCurrent(capability, false);

    firmware.loadPaper(1);
    firmware.sendText("feeder_side 1");
    // Text from the scanner arrives on its own. Without waiting for a later answer, the checks
    // below could run before the source has handled it.
    catchUp();
    for (const TW_UINT16 capability : {CAP_FEEDERLOADED, KESCAP_FEEDERLOADED, KESCAP_FEEDERSIDE})
        expectCurrent(capability, 1);
    expectCurrent(KESCAP_FEEDERNEXTLOADED, false);

    firmware.raiseFault({CTYPE_SCANERROR_UNKNOWN, 222});
    catchUp();
    expectCurrent(KESCAP_INTF_SCANNER_ERR, 222);
    // Reading the error clears it, so the second read gives 0.
    expectCurrent(KESCAP_INTF_SCANNER_ERR, 0);
}

TEST_F(WithTheScanner, TheTimeOfAnImageCanBeReadDuringItsTransfer) {
    open();
    // The front gets a full time of nine digits, the back one that stops after the minutes.
    firmware.loadPaper(1, {.edit = [](ImageInfo_t& info, std::vector<uint8_t>&) {
                           platform::copyText(info.imageproperties.date, "20240131");
                           platform::copyText(info.imageproperties.time,
                                              info.imageproperties.side == KES_IP_SIDE_BACK ? "2359" : "235958007");
                       }});
    ASSERT_EQ(host.enable(), OK);
    host.awaitNotification(MSG_XFERREADY);
    // The transfer is ready but no data has been fetched yet, so there is no image to take a time
    // from: the value is empty, not an error.
    expectCurrent(CAP_TIMEDATE, "");
    host.transferMemory(65536);
    expectCurrent(CAP_TIMEDATE, "2024/01/31 23:59:58.007");

    host.endTransfer();
    host.transferMemory(65536);
    // This is the back, whose "2359" is too short to give a full time. It is refused instead of
    // being filled up.
    expectUnreadable(CAP_TIMEDATE, OPERATION_ERROR);
}

} // namespace
} // namespace kestra::test
