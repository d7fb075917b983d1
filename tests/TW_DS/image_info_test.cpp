// DAT_EXTIMAGEINFO
#include "TW_DS/image/supported_image_info.h"
#include "platform/text.h"
#include "profile/profile_data.h"
#include "tests/TW_DS/source_fixture.h"

#include <map>

namespace kestra::test {

using namespace kestra::twain;
namespace {

using Answers = std::map<TW_UINT16, std::string>;

// Lets a test edit the properties that the scanner sends with an image, then compares what the
// source answers about that image. Answers are compared as short texts such as "UINT32 5", so that
// type and value are checked together.
class ImageInfo : public SourceFixture {
protected:
    // Scans one sheet, whose barcodes count on the front alone, and takes its first image.
    void scan(std::function<void(ImageProperties_t&)> edit) {
        configure("[Logging]\nlevel=info\n");
        ProfileData profile = firmware.profile();
        // The second image of the sheet can thus show what is answered where no barcode was looked
        // for.
        profile.scanner.barcodeReadon = profile.scanner.barcode2DReadon = EnumReadOn::FRONT;
        firmware.setProfile(profile);
        // `edit` is captured by value because the simulated scanner calls it later, for the front
        // and for the back.
        firmware.loadPaper(1, {.edit = [=](ImageInfo_t& info, auto&) { edit(info.imageproperties); }});
        open();
        startScan(0);
        // The transfer is left open on purpose: the information belongs to the current image, and
        // ending the transfer would move on to the next one.
        takePage();
    }

    // The item type and the item, or the return code and the number of items.
    std::string describe(const TW_INFO& info) {
        // A failed entry has no usable item. It becomes, for example, "TWRC_DATANOTAVAILABLE 1".
        if (info.ReturnCode != TWRC_SUCCESS)
            return twrcName(info.ReturnCode) + " " + std::to_string(info.NumItems);
        // Depending on the type, Item is the value itself or a handle to memory. The handle is
        // used just for the frame and the texts below.
        const auto handle = reinterpret_cast<TW_HANDLE>(info.Item);
        // Drops the five characters of "TWTY_", so that TWTY_UINT32 becomes "UINT32 ".
        const std::string type = twtyName(info.ItemType).substr(5) + " ";
        // Of a frame, the whole part of its bottom edge stands for the rest.
        if (info.ItemType == TWTY_FRAME)
            return type + std::to_string(load<TW_FRAME>(host.memory().take(handle), 0).Bottom.Whole);
        const bool isText = info.ItemType == TWTY_HANDLE || info.ItemType == TWTY_STR32 || info.ItemType == TWTY_STR255;
        return type + (isText ? host.memory().takeText(handle) : std::to_string(info.Item));
    }

    // Asks for all of them in one request.
    void expectAnswers(const Answers& expected) {
        // The request is a count of four bytes with the TW_INFO entries directly behind it. The
        // source writes its answers into the same entries.
        std::vector<uint8_t> request(4 + expected.size() * sizeof(TW_INFO));
        store(request, 0, static_cast<TW_UINT32>(expected.size()));
        size_t at = 4;
        // The map is sorted by id, and both loops walk it in the same order, so entry and
        // expectation stay paired. std::exchange yields the current offset and moves `at` to the
        // next entry.
        for (const auto& [id, answer] : expected)
            store(request, std::exchange(at, at + sizeof(TW_INFO)), TW_INFO{id});
        // The request as a whole succeeds even if single entries cannot be answered; those carry
        // their own return code.
        ASSERT_EQ(image(DAT_EXTIMAGEINFO, request.data()), success());
        at = 4;
        for (const auto& [id, answer] : expected)
            EXPECT_EQ(describe(load<TW_INFO>(request, std::exchange(at, at + sizeof(TW_INFO)))), answer)
                << tweiName(id);
    }
};

void fillEverything(ImageProperties_t& image) {
    // The low 32 bits are 0x00010005 = 65541, which is the number expected back. The bit above
    // them is lost.
    image.seqId = 0x1'0001'0005;
    for (int index = 0; index < 4; ++index)
        image.counter[index] = 11 + index;
    // The answers are shorter than these texts: the date loses its century and becomes "230304",
    // the time loses its last three digits and becomes "101112".
    platform::copyText(image.date, "20230304");
    platform::copyText(image.time, "101112999");
    image.inputHopper = 1;
    image.colorType = 2;
    image.integrity = 3;
    image.doubleFeed = 1;
    image.deleteFlag[0] = 2;
    // The scanner's codes are translated: patch code 1 is answered as 5, barcode type 1 as 4 and
    // 2D barcode type 1 as 20.
    image.patchCode = 1;
    image.barcodeType = 1;
    image.barcode2DType = 1;
    // Texts that fill their fields have no NUL.
    std::ranges::fill(image.barcodeText, 'b');
    std::ranges::fill(image.barcode2DText, 'q');
    std::ranges::fill(image.fixedText, 'f');
    image.imprinter[0] = {1, "front"};
    image.imprinter[1].printed = 1;
    // Longer than a TW_STR255 can hold. The text is expected whole, with 4095 characters, through
    // a handle, but cut to 255 characters as TWEI_ENDORSEDTEXT of the back.
    std::ranges::fill(image.imprinter[1].text, 'r');
}

TEST_F(ImageInfo, AnswersEverythingThatItLists) {
    scan(fillEverything);
    const Answers front = {
        {TWEI_BARCODECOUNT, "UINT32 1"},
        {TWEI_BARCODETYPE, "UINT32 4"},
        {TWEI_BARCODETEXT, "HANDLE " + std::string(16, 'b')},
        {TWEI_BARCODETEXTLENGTH, "UINT32 16"},
        {KES_TWEI_BARCODE2DCOUNT, "UINT32 1"},
        {KES_TWEI_BARCODE2DTYPE, "UINT32 20"},
        {KES_TWEI_BARCODE2DTEXT, "HANDLE " + std::string(511, 'q')},
        {KES_TWEI_BARCODE2DTEXTLENGTH, "UINT32 511"},
        {TWEI_PATCHCODE, "UINT32 5"},
        {TWEI_ENDORSEDTEXT, "STR255 front"},
        {TWEI_PRINTERTEXT, "STR255 front"},
        {KES_TWEI_ENDORSED, "BOOL 1"},
        {KES_TWEI_FRONT_IMPRINTERTEXT, "HANDLE front"},
        {KES_TWEI_BACK_IMPRINTERTEXT, "HANDLE " + std::string(4095, 'r')},
        {TWEI_BOOKNAME, "STR255 " + std::string(254, 'f')},
        {KES_TWEI_FIXEDTEXT, "STR255 " + std::string(254, 'f')},
        {TWEI_PAGENUMBER, "UINT32 11"},
        {TWEI_DOCUMENTNUMBER, "UINT32 12"},
        {TWEI_CHAPTERNUMBER, "UINT32 13"},
        {KES_TWEI_COUNTER1, "UINT32 11"},
        {KES_TWEI_COUNTER2, "UINT32 12"},
        {KES_TWEI_COUNTER3, "UINT32 13"},
        {KES_TWEI_COUNTER4, "UINT32 14"},
        {KES_TWEI_SEQUID, "UINT32 65541"},
        {TWEI_PAPERCOUNT, "UINT16 65541"},
        {TWEI_CAMERA, "STR255 camera_color_top"},
        {TWEI_PAGESIDE, "UINT16 1"},
        {TWEI_FRAMENUMBER, "UINT16 1"},
        {TWEI_FRAME, "FRAME 162"},
        {TWEI_PIXELFLAVOR, "UINT16 0"},
        {KES_TWEI_DATE, "STR32 230304"},
        {KES_TWEI_TIME, "STR32 101112"},
        {KES_TWEI_DOUBLEFEED, "UINT32 1"},
        {KES_TWEI_PREF_COL_TYPE, "UINT32 2"},
        {KES_TWEI_INPUT, "UINT32 1"},
        {KES_TWEI_INTEGRITY, "UINT32 3"},
        {KES_TWEI_BLANK_PAGE, "BOOL 1"},
        {KES_TWEI_SERIALNUMBER, "STR32 " + host.current(CAP_SERIALNUMBER).text()},
        {KES_TWEI_SCANNERNAME, "STR32 " + host.current(KESCAP_SCANNERNAME).text()},
    };
    // An entry added to the supported list fails here until it has an expected answer above.
    ASSERT_EQ(front.size(), supportedExtImageInfo.size());
    expectAnswers(front);
    EXPECT_NE(logText().find("info:   TWEI_CAMERA               : TWTY_STR255   n: 1   v: camera_color_top\n"),
              std::string::npos);

    // Moves on to the back of the same sheet, whose barcodes are not counted and whose endorsed
    // text comes from the other imprinter.
    host.endTransfer();
    takePage();
    expectAnswers({
        {TWEI_BARCODECOUNT, "UINT32 0"},
        {TWEI_BARCODETYPE, "TWRC_DATANOTAVAILABLE 1"},
        {TWEI_BARCODETEXT, "TWRC_DATANOTAVAILABLE 0"},
        {KES_TWEI_BARCODE2DTEXTLENGTH, "TWRC_DATANOTAVAILABLE 1"},
        {TWEI_ENDORSEDTEXT, "STR255 " + std::string(255, 'r')},
        {TWEI_CAMERA, "STR255 camera_color_bottom"},
    });
}

TEST_F(ImageInfo, SaysEntryByEntryWhatItCannotAnswer) {
    scan([](ImageProperties_t& properties) {
        properties.bitsPerPixel = 4;
        properties.patchCode = 7;
        // The date now ends within the century that the answer skips. The result must be an empty
        // text and not what lies behind the NUL.
        properties.date[1] = '\0';
    });
    // Set after the scan, so that the failure strikes this request and not the transfer before it.
    host.memory().failAllocation();
    expectAnswers({
        {TWEI_BARCODEX, "TWRC_INFONOTSUPPORTED 0"},
        {TWEI_PATCHCODE, "TWRC_DATANOTAVAILABLE 0"},
        {TWEI_ENDORSEDTEXT, "TWRC_DATANOTAVAILABLE 0"},
        {TWEI_BOOKNAME, "TWRC_FAILURE 1"}, // the first to need memory
        {TWEI_CAMERA, "TWRC_FAILURE 1"},
        {KES_TWEI_DATE, "STR32 "},
        {KES_TWEI_FRONT_IMPRINTERTEXT, "TWRC_FAILURE 1"},
    });
}

TEST_F(ImageInfo, IsZeroBeyondTheEndOfAShortBlock) {
    // This test does without scan(), whose `edit` sees the properties but not the length of the
    // block.
    firmware.loadPaper(1, {.edit = [](ImageInfo_t& info, auto&) {
                           fillEverything(info.imageproperties);
                           // The block ends just before doubleFeed. The patch code lies in front
                           // of that and is still answered, while doubleFeed reads as 0 although
                           // it was filled with 1.
                           info.length = offsetof(ImageInfo_t, imageproperties.doubleFeed);
                       }});
    open();
    startScan(0);
    takePage();
    expectAnswers({{TWEI_PATCHCODE, "UINT32 5"}, {KES_TWEI_DOUBLEFEED, "UINT32 0"}, {KES_TWEI_ENDORSED, "BOOL 0"}});
}

} // namespace
} // namespace kestra::test
