// Dispatch, and the triplets that need no image.
#include "tests/TW_DS/source_fixture.h"

#include "platform/memory.h"
#include "platform/text.h"

#include <gmock/gmock.h>

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using Triplets = SourceFixture;

// A request and the stages that accept it, one digit each: "45" stands for stages 4 and 5.
struct Triplet {
    TW_UINT32 group;
    TW_UINT16 type;
    TW_UINT16 message;
    const char* stages = "345678"; // in which it is not out of sequence
};

// These need their record, so without it they do nothing and the answer tells whether the stage suits them.
constexpr Triplet WITH_RECORDS[] = {
    {DG_CONTROL, DAT_STATUS, MSG_GET},
    {DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT},
    {DG_CONTROL, DAT_XFERGROUP, MSG_GET},
    {DG_CONTROL, DAT_IDENTITY, MSG_GET},
    {DG_CONTROL, DAT_METRICS, MSG_GET},
    {DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET},
    {DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET},
    {DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, "3"},
    {DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, "45"},
    {DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDSUIONLY, "45"},
    {DG_CONTROL, DAT_CUSTOMDSDATA, MSG_GET, "45"},
    {DG_CONTROL, DAT_CUSTOMDSDATA, MSG_SET, "45"},
    {DG_CONTROL, DAT_FILESYSTEM, MSG_GETINFO, "4567"},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, "45678"},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, "78"},
    {DG_IMAGE, DAT_IMAGEINFO, MSG_GET, "45678"},
    {DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, "4567"},
    {DG_IMAGE, DAT_IMAGELAYOUT, MSG_GETDEFAULT, "4567"},
    {DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, "4"},
    {DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, "78"},
    {DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, "78"},
    {DG_IMAGE, DAT_IMAGEMEMFILEXFER, MSG_GET, "78"},
    {DG_IMAGE, DAT_ICCPROFILE, MSG_GET, "78"},
    {DG_IMAGE, DAT_EXTIMAGEINFO, MSG_GET, "8"},
};

// Takes the source from stage 3 to stage 8 and sends the whole table in every stage, without a
// record. TWCC_SEQERROR means that the stage was refused, TWCC_BADVALUE that the stage was
// accepted and only the record was missing. Since neither answer changes anything, the same stage
// can serve for every row.
TEST_F(Triplets, AreRefusedOutOfSequenceAndWithoutTheirRecord) {
    const auto check = [&](char stage) {
        for (const Triplet& row : WITH_RECORDS) {
            const bool suits = std::string_view(row.stages).find(stage) != std::string_view::npos;
            EXPECT_EQ(host.send(row.group, row.type, row.message), failure(suits ? TWCC_BADVALUE : TWCC_SEQERROR))
                << datName(row.type) << " / " << msgName(row.message) << " in stage " << stage;
        }
        // Left out in stages 4 and 5, where closing is in sequence and would take the source out
        // of the stage under test.
        if (stage != '4' && stage != '5') {
            EXPECT_EQ(host.close(), failure(TWCC_SEQERROR)) << stage;
        }
        // In stage 7 the reset is in sequence and would throw away the pending images that stage 8
        // needs.
        if (stage != '7') {
            EXPECT_EQ(control(DAT_PENDINGXFERS, MSG_RESET), failure(TWCC_SEQERROR)) << stage;
        }
    };
    check('3');
    open();
    check('4');
    // Selecting KESDE_START moves the source on to stage 5 without MSG_ENABLEDS, which is why
    // enabling is in sequence in both 4 and 5.
    require(host.setArray(CAP_DEVICEEVENT, {KESDE_START}));
    check('5');
    // Holds the sheets back, or an image could arrive and end stage 6 during the check. runFreely
    // below lets them go.
    firmware.stepSheets(0);
    firmware.loadPaper(1);
    require(host.enable());
    check('6');
    firmware.runFreely();
    // The image arrives on its own time, so stage 7 is certain only after this notification.
    host.awaitNotification(MSG_XFERREADY);
    check('7');
    // Fetches the image without ending its transfer, which is what stage 8 means.
    takePage();
    check('8');
}

// Covers an unknown group, unknown data types, a known type in the wrong group, and messages that
// a known type does not support. None has a record, yet the answer is not TWCC_BADVALUE, so the
// triplet is judged before its record.
TEST_F(Triplets, AreRefusedWhenUnknown) {
    open();
    const Triplet unknown[] = {
        {4, DAT_IDENTITY, MSG_GET},
        {DG_CONTROL, DAT_NULL, MSG_GET},
        {DG_CONTROL, 0x8003, MSG_GET},
        {DG_CONTROL, DAT_IMAGEINFO, MSG_GET},
        {DG_CONTROL, DAT_ENTRYPOINT, MSG_GET},
        {DG_CONTROL, DAT_XFERGROUP, MSG_SET},
        {DG_IMAGE, DAT_IMAGELAYOUT, MSG_COPY},
        {DG_CONTROL, KESDAT_FEEDER, KESMSG_OUTPUT_UP},
        {DG_CONTROL, KESDAT_OUTPUT, 0x800E},
    };
    for (const Triplet& row : unknown)
        EXPECT_EQ(host.send(row.group, row.type, row.message), failure(TWCC_BADPROTOCOL)) << &row - unknown;

    // The message is preset to something else, to show that the source resets it to MSG_NULL even
    // for an event that is not its own.
    TW_EVENT event{.TWMessage = MSG_XFERREADY};
    EXPECT_EQ(control(DAT_EVENT, MSG_PROCESSEVENT, &event), TwainResult{TWRC_NOTDSEVENT});
    EXPECT_EQ(event.TWMessage, MSG_NULL);
}

TEST_F(Triplets, UseGlobalMemoryWhenTheManagerHasNoneOfItsOwn) {
    open();
    // Only the size and DSM_Entry are given. The remaining members, the memory functions among
    // them, are zero, so the source has to fall back on global memory.
    TW_ENTRYPOINT entryPoint{sizeof entryPoint, host.entryPoint().DSM_Entry};
    require(control(DAT_ENTRYPOINT, MSG_SET, &entryPoint));
    TW_CUSTOMDSDATA data{};
    require(control(DAT_CUSTOMDSDATA, MSG_GET, &data));
    // The handle is read as a pointer without being locked, which works for fixed global memory.
    // Only the first four characters are compared.
    EXPECT_EQ(std::string_view(static_cast<const char*>(data.hData), 4), "158,");
    // Freed by the test, as the application owns the data it was given, and not through the host,
    // whose memory was not used.
    platform::freeGlobal(data.hData);
}

TEST_F(Triplets, MoveTheTrays) {
    open();
    // Drops the commands that opening the source has sent, so that the list below holds only those
    // of the trays.
    firmware.clearCommands();
    for (TW_UINT16 message = KESMSG_FEEDER_SWITCH; message <= KESMSG_FEEDER_RIGHT; ++message)
        require(control(KESDAT_FEEDER, message));
    // Both loops rely on the message numbers being consecutive. This one sends six messages; the
    // last three, for the rear, all result in the same command.
    for (TW_UINT16 message = KESMSG_OUTPUT_SWITCH; message <= KESMSG_REAR_SWITCH_3; ++message)
        require(control(KESDAT_OUTPUT, message));
    EXPECT_THAT(firmware.commands(), ElementsAre("switch_inhopper", "switch_inhopper_l", "switch_inhopper_r",
                                                 "switch_outhopper", "switch_outhopper_up", "switch_outhopper_down",
                                                 "switch_rear", "switch_rear", "switch_rear"));

    firmware.refuse("switch_rear", ERR_SCANNER_ISSCANNING);
    EXPECT_EQ(control(KESDAT_OUTPUT, KESMSG_REAR_SWITCH), failure(TWCC_OPERATIONERROR));
}

// Seven events are selected and seven notices sent, one for each. The numeric notices are told
// apart by their arguments: error 604 becomes TWDE_PAPERJAM, while error 603 with 222 becomes
// 0x8009, KESDE_ERROR_222.
TEST_F(Triplets, HandOutTheSelectedDeviceEventsInOrder) {
    open();
    require(
        host.setArray(CAP_DEVICEEVENT, {TWDE_PAPERJAM, KESDE_FEEDEREMPTY, KESDE_FEEDERLOADED, KESDE_FEEDERNEXTLOADED,
                                        KESDE_FEEDERNEXTEMPTY, KESDE_FEEDERSWITCHED, KESDE_ERROR_222}));
    for (const char* notice : {"feeder_loaded 1", "feeder_loaded 0", "next_feeder_loaded 0", "next_feeder_loaded 1",
                               "feeder_side 1", "error 604 1 1", "error 603 222 1"})
        firmware.sendText(notice);

    // The notices are handled asynchronously, so the queue is read only after all seven have been
    // announced.
    EXPECT_THAT(host.notifications.waitForCount(7), ::testing::Each(MSG_DEVICEEVENT));
    // A request without a record must not use up an event: all seven are still there afterwards.
    EXPECT_EQ(control(DAT_DEVICEEVENT, MSG_GET), failure(TWCC_BADVALUE));
    EXPECT_THAT(takeDeviceEvents(), ElementsAre(0x8004, 0x8003, 0x8005, 0x8006, 0x8007, TWDE_PAPERJAM, 0x8009));
}

TEST_F(Triplets, RememberTheLayoutAndTheFileName) {
    open();
    set(KESCAP_COUNTER1, 11);
    set(KESCAP_COUNTER2, 22);
    TW_IMAGELAYOUT layout{{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 9, 9, 9};
    require(host.send(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout));
    require(image(DAT_IMAGELAYOUT, &(layout = {})));
    // Only the frame is remembered. The three nines are ignored: document and page number come
    // from the counters, 22 and 11, and the frame number is 1.
    EXPECT_EQ(std::tuple(layout.Frame.Bottom.Whole, +layout.DocumentNumber, +layout.PageNumber, +layout.FrameNumber),
              std::tuple(4, 22U, 11U, 1U));
    require(host.send(DG_IMAGE, DAT_IMAGELAYOUT, MSG_RESET, &layout));
    require(image(DAT_IMAGELAYOUT, &layout));
    // The fraction counts in steps of 1/65536, so 0x8000 is a half and the default bottom edge is
    // 162.5.
    EXPECT_EQ(std::pair(layout.Frame.Bottom.Whole, layout.Frame.Bottom.Frac),
              (std::pair<TW_INT16, TW_UINT16>(162, 0x8000)));

    TW_SETUPFILEXFER file{.Format = TWFF_TIFF, .VRefNum = 3};
    // Fills the array to its last character and leaves no terminator. The name must come back cut
    // to 255 characters, with room for the NUL.
    std::ranges::fill(file.FileName, 'x');
    require(control(DAT_SETUPFILEXFER, MSG_SET, &file));
    require(control(DAT_SETUPFILEXFER, MSG_GET, &(file = {})));
    EXPECT_EQ(std::tuple(std::string(file.FileName), file.Format, file.VRefNum),
              std::tuple(std::string(255, 'x'), TWFF_TIFF, -1));
    require(control(DAT_SETUPFILEXFER, MSG_RESET, &file));
    require(control(DAT_SETUPFILEXFER, MSG_GET, &file));
    EXPECT_STREQ(file.FileName, "C:\\temp\\image.bmp");
}

TEST_F(Triplets, ListTheCameras) {
    open();
    TW_FILESYSTEM entry{};
    // There is no next file before a first one has been asked for.
    EXPECT_EQ(control(DAT_FILESYSTEM, MSG_GETNEXTFILE, &entry), failure(TWCC_SEQERROR));

    std::string names;
    TwainResult result = control(DAT_FILESYSTEM, MSG_GETFIRSTFILE, &entry);
    // The same record goes into each call, since its Context identifies the listing.
    // TWCC_FILENOTFOUND marks the regular end.
    for (; result == success(); result = control(DAT_FILESYSTEM, MSG_GETNEXTFILE, &entry))
        names += entry.OutputName + std::to_string(entry.FileType);
    EXPECT_EQ(result, failure(TWCC_FILENOTFOUND));
    // Three colour modes with three sides each; the digit after each name is its FileType.
    EXPECT_EQ(names, "/camera_color_both0/camera_color_top1/camera_color_bottom2/camera_gray_both0/camera_gray_top1"
                     "/camera_gray_bottom2/camera_bitonal_both0/camera_bitonal_top1/camera_bitonal_bottom2");

    // Reaching the end does not close the listing, and a new one cannot begin until MSG_GETCLOSE.
    EXPECT_EQ(control(DAT_FILESYSTEM, MSG_GETFIRSTFILE, &entry), failure(TWCC_SEQERROR));
    char stranger[] = "camera";
    // A Context that the source did not hand out is refused, and the open listing stays open, as
    // the next close shows.
    TW_FILESYSTEM foreign{.Context = stranger};
    EXPECT_EQ(control(DAT_FILESYSTEM, MSG_GETCLOSE, &foreign), failure(TWCC_BADVALUE));
    EXPECT_EQ(control(DAT_FILESYSTEM, MSG_GETCLOSE, &entry), success());
    EXPECT_EQ(control(DAT_FILESYSTEM, MSG_GETFIRSTFILE, &entry), success());
}

TEST_F(Triplets, AddressTheCameraThatIsTheCurrentDirectory) {
    open();
    const auto change = [&](const char* path) -> std::string {
        TW_FILESYSTEM entry{};
        platform::copyText(entry.InputName, path);
        return control(DAT_FILESYSTEM, MSG_CHANGEDIRECTORY, &entry).failed() ? "not found" : entry.OutputName;
    };
    // Each step starts where the one before ended. Case and the kind of slash do not matter, a
    // failed change stays where it was, as "./" shows, and a camera can be reached by way of
    // another one. The last step leaves the back's bitonal camera current for the scan below.
    const std::pair<const char*, const char*> steps[] = {
        {"\\CAMERA_GRAY_TOP", "/camera_gray_top"},
        {"/printer", "not found"},
        {"./", "/camera_gray_top"},
        {"/camera_color_top/camera_gray_bottom", "/camera_gray_bottom"},
        {"camera_color_top/..", "/"},
        {"camera_bitonal_bottom", "/camera_bitonal_bottom"},
    };
    for (const auto& [path, reached] : steps)
        EXPECT_EQ(change(path), reached) << path;

    set(ICAP_AUTODISCARDBLANKPAGES, 1'000'000);
    startScan(1);
    // The setting went to the current camera alone, so the back is discarded and the front of the
    // sheet remains.
    EXPECT_EQ(takeBatch(), "1F");
}

} // namespace
} // namespace kestra::test
