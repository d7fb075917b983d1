/*
 * Answers a list of questions about the scanned image by writing a type, a value and a return code
 * into each entry. handle() checks the stage and the request and walks the entries. For a
 * supported id, answer() has answerFor() choose the source, which is the image's properties, the
 * profiles or the layout's frame, and build an Answer with one of the small helpers. Texts and the
 * frame do not fit into an entry, so answer() copies them to a block and stores its handle. An
 * entry without an answer says so in its own return code, and the request still succeeds.
 */
#include "TW_DS/triplets/dat_extimageinfo.h"

#include "TW_DS/image/conversion.h"
#include "TW_DS/image/supported_image_info.h"
#include "TW_DS/log.h"
#include "TW_DS/triplets/dat_filesystem.h"
#include "TW_DS/twain/names.h"
#include "platform/text.h"

#include <algorithm>
#include <cstddef>

namespace kestra::twain {
namespace {

using platform::boundedText;

// The block in which a text is handed out, and the most characters that go into it.
struct TextBlock {
    TW_UINT16 type;
    size_t size;
    size_t longest;
};

// In each of these the text's limit is below the block's size, which leaves at least one byte
// behind the text: 17 bytes take 16 characters, and 34 take at most 31.
constexpr TextBlock BARCODE{TWTY_HANDLE, 17, 16};
constexpr TextBlock BARCODE_2D{TWTY_HANDLE, 512, 511};
constexpr TextBlock IMPRINT{TWTY_HANDLE, 4096, 4095};
constexpr TextBlock ENDORSEMENT{TWTY_STR255, 256, 255};
constexpr TextBlock LONG_NAME{TWTY_STR255, 256, 254};
constexpr TextBlock SHORT_NAME{TWTY_STR32, 34, 31};
constexpr TextBlock SIX_DIGITS{TWTY_STR32, 34, 6};

constexpr size_t CENTURY_DIGITS = 2;

// By the scanner's numbers, which begin at 1.
constexpr TW_UINT32 BARCODE_TYPES[] = {TWBT_CODE128, TWBT_2OF5INTERLEAVED, TWBT_3OF9};
constexpr TW_UINT32 BARCODE_2D_TYPES[] = {TWBT_QRCODE};
// The order is the scanner's and not that of the names: code 2 means TWPCH_PATCH2, but code 4
// means TWPCH_PATCH1.
constexpr TW_UINT32 PATCH_CODES[] = {TWPCH_PATCHT, TWPCH_PATCH2, TWPCH_PATCH3,
                                     TWPCH_PATCH1, TWPCH_PATCH4, TWPCH_PATCH6};

// One entry's answer. With a `blockSize` the item is a new block that begins with `content`.
struct Answer {
    // The defaults describe a 32-bit number that was found, so the helpers below name only what
    // differs.
    TW_UINT16 type = TWTY_UINT32;
    TW_UINT32 number = 0;
    std::string content;
    size_t blockSize = 0;
    TW_UINT16 items = 1;
    TW_UINT16 code = TWRC_SUCCESS;
};

// The type only labels the value, which is carried as 32 unsigned bits whatever it says: -1
// becomes 4294967295.
Answer number(auto value, TW_UINT16 type = TWTY_UINT32) {
    return {.type = type, .number = static_cast<TW_UINT32>(value)};
}

Answer text(const TextBlock& block, std::string_view value) {
    return {.type = block.type, .content = std::string(value.substr(0, block.longest)), .blockSize = block.size};
}

Answer noNumber() {
    return {.code = TWRC_DATANOTAVAILABLE};
}

// Unlike noNumber(), this announces zero items and the type that the entry would have had.
Answer noItem(TW_UINT16 type) {
    return {.type = type, .items = 0, .code = TWRC_DATANOTAVAILABLE};
}

// Codes from 1 to the table's size count, and all others give `otherwise`. With BARCODE_TYPES, 3
// gives TWBT_3OF9 and 4 is out of range. The test against 0 also keeps the index from running
// below the table.
Answer translated(int32_t code, std::span<const TW_UINT32> table, const Answer& otherwise) {
    return code > 0 && static_cast<size_t>(code) <= table.size() ? number(table[static_cast<size_t>(code) - 1])
                                                                 : otherwise;
}

// A barcode as it counts for this image: the scanner reports what it read on a sheet with both of its sides.
class Barcode {
public:
    // Type 0 stands for no barcode. The scanner's type is kept if the profile reads both sides or
    // the side of this image, and is otherwise set to 0, which makes the methods below report
    // nothing found: with readOn at FRONT, a back image counts 0 barcodes whatever its text.
    Barcode(int32_t type, std::string_view text, EnumReadOn readOn, bool front, const TextBlock& block)
        : m_block(block), m_text(text.substr(0, block.longest)),
          m_type(readOn == EnumReadOn::BOTH || readOn == (front ? EnumReadOn::FRONT : EnumReadOn::BACK) ? type : 0) {}

    Answer count() const { return number(m_type != 0); }
    Answer type(std::span<const TW_UINT32> types) const { return translated(m_type, types, noNumber()); }
    Answer text() const { return m_type != 0 ? kestra::twain::text(m_block, m_text) : noItem(m_block.type); }
    // Measures the text as it was cut, to agree with text(): 20 characters read into BARCODE give
    // 16.
    Answer length() const { return m_type != 0 ? number(m_text.size()) : noNumber(); }

private:
    // A reference and a view, so a Barcode must not outlive its TextBlock or the image properties.
    const TextBlock& m_block;
    std::string_view m_text;
    int32_t m_type;
};

Answer cameraInfo(int32_t bitsPerPixel, bool front) {
    if (bitsPerPixel != COLOR_BITS && bitsPerPixel != GRAY_BITS && bitsPerPixel != BITONAL_BITS) {
        logError("Invalid bit count ", bitsPerPixel, " while determining TWEI_CAMERA information");
        return {.type = LONG_NAME.type, .code = TWRC_FAILURE};
    }
    const Stream stream = bitsPerPixel == COLOR_BITS  ? Stream::Color
                          : bitsPerPixel == GRAY_BITS ? Stream::Gray
                                                      : Stream::Bitonal;
    return text(LONG_NAME, cameraName({stream, front ? CameraSide::Top : CameraSide::Bottom}));
}

Answer imprinterInfo(const PrintedText_t& imprint) {
    // The text is filled in either way, but a failure code keeps answer() from making a block for
    // it.
    Answer answer = text(IMPRINT, boundedText(imprint.text));
    if (!imprint.printed)
        answer.code = TWRC_FAILURE;
    return answer;
}

// What was printed on this side of the sheet, or else on the other.
Answer endorsement(const ImageProperties_t& image, bool front) {
    const PrintedText_t& own = image.imprinter[front ? FRONT_SIDE : BACK_SIDE];
    const PrintedText_t& imprint = own.printed ? own : image.imprinter[front ? BACK_SIDE : FRONT_SIDE];
    return imprint.printed ? text(ENDORSEMENT, boundedText(imprint.text)) : noItem(ENDORSEMENT.type);
}

Answer frameInfo(const TW_FRAME& frame) {
    // The frame travels as raw bytes in the string meant for texts. Its length is given because
    // the bytes may include zeros.
    return {.type = TWTY_FRAME,
            .content = {reinterpret_cast<const char*>(&frame), sizeof frame},
            .blockSize = sizeof frame};
}

Answer answerFor(TW_UINT16 id, const ImageProperties_t& image, SourceProfile& profiles, const TW_FRAME& frame) {
    const bool front = image.side == KES_IP_SIDE_FRONT;
    const ProfileScanner& settings = profiles.profile().scanner;
    const Barcode barcode(image.barcodeType, boundedText(image.barcodeText), settings.barcodeReadon, front, BARCODE);
    const Barcode barcode2D(image.barcode2DType, boundedText(image.barcode2DText), settings.barcode2DReadon, front,
                            BARCODE_2D);
    const std::string_view date = boundedText(image.date);

    // clang-format off
    switch (id) {
    case TWEI_BARCODECOUNT:             return barcode.count();
    case TWEI_BARCODETYPE:              return barcode.type(BARCODE_TYPES);
    case TWEI_BARCODETEXT:              return barcode.text();
    case TWEI_BARCODETEXTLENGTH:        return barcode.length();
    case KES_TWEI_BARCODE2DCOUNT:       return barcode2D.count();
    case KES_TWEI_BARCODE2DTYPE:        return barcode2D.type(BARCODE_2D_TYPES);
    case KES_TWEI_BARCODE2DTEXT:        return barcode2D.text();
    case KES_TWEI_BARCODE2DTEXTLENGTH:  return barcode2D.length();
    case TWEI_PATCHCODE:                return translated(image.patchCode, PATCH_CODES, noItem(TWTY_UINT32));
    case TWEI_ENDORSEDTEXT:
    case TWEI_PRINTERTEXT:              return endorsement(image, front);
    case KES_TWEI_ENDORSED:             return number(image.imprinter[0].printed || image.imprinter[1].printed, TWTY_BOOL);
    case KES_TWEI_FRONT_IMPRINTERTEXT:  return imprinterInfo(image.imprinter[FRONT_SIDE]);
    case KES_TWEI_BACK_IMPRINTERTEXT:   return imprinterInfo(image.imprinter[BACK_SIDE]);
    case TWEI_BOOKNAME:
    case KES_TWEI_FIXEDTEXT:            return text(LONG_NAME, boundedText(image.fixedText));
    // The standard page, document and chapter numbers are the scanner's first three counters, so
    // each can be asked for under two ids.
    case TWEI_PAGENUMBER:
    case KES_TWEI_COUNTER1:             return number(image.counter[0]);
    case TWEI_DOCUMENTNUMBER:
    case KES_TWEI_COUNTER2:             return number(image.counter[1]);
    case TWEI_CHAPTERNUMBER:
    case KES_TWEI_COUNTER3:             return number(image.counter[2]);
    case KES_TWEI_COUNTER4:             return number(image.counter[3]);
    case KES_TWEI_SEQUID:               return number(image.seqId);
    case TWEI_PAPERCOUNT:               return number(image.seqId, TWTY_UINT16); // all 32 bits, despite the type
    case TWEI_CAMERA:                   return cameraInfo(image.bitsPerPixel, front);
    case TWEI_PAGESIDE:                 return number(front ? TWCS_TOP : TWCS_BOTTOM, TWTY_UINT16);
    case TWEI_FRAMENUMBER:              return number(1, TWTY_UINT16);
    case TWEI_FRAME:                    return frameInfo(frame);
    case TWEI_PIXELFLAVOR:
        return number(image.fileformat == KES_IP_FILEFORMAT_TIFF ? TWPF_VANILLA : TWPF_CHOCOLATE, TWTY_UINT16);
    // Drops the first two characters, so that eight digits YYYYMMDD become YYMMDD. The minimum
    // keeps substr() from throwing on a shorter date, which gives an empty text.
    case KES_TWEI_DATE:                 return text(SIX_DIGITS, date.substr(std::min(date.size(), CENTURY_DIGITS)));
    case KES_TWEI_TIME:                 return text(SIX_DIGITS, boundedText(image.time));
    case KES_TWEI_DOUBLEFEED:           return number(image.doubleFeed);
    case KES_TWEI_PREF_COL_TYPE:        return number(image.colorType);
    case KES_TWEI_INPUT:                return number(image.inputHopper);
    case KES_TWEI_INTEGRITY:            return number(image.integrity);
    case KES_TWEI_BLANK_PAGE:           return number(image.deleteFlag[0] == 1 || image.deleteFlag[0] == 2, TWTY_BOOL);
    case KES_TWEI_SERIALNUMBER:         return text(SHORT_NAME, profiles.versionConfig().serialNumber);
    case KES_TWEI_SCANNERNAME:
        // Joined before the cut to 31 characters, so a long name shortens the model.
        return text(SHORT_NAME, profiles.serviceParam().name + " " + profiles.versionConfig().model);
    default:                            return noNumber();
    }
    // clang-format on
}

void logAnswer(const TW_INFO& info, const Answer& answer) {
    if (!isLogged(Severity::Info))
        return;
    const bool isText = answer.blockSize > 0 && answer.type != TWTY_FRAME;
    // For a text the entry holds a handle, so the characters are taken from the answer instead.
    const TW_UINTPTR item = isText ? reinterpret_cast<TW_UINTPTR>(answer.content.c_str()) : info.Item;
    logInfo(platform::formatText("  %-26s: %-14sn: %-3u", tweiName(info.InfoID).c_str(),
                                 twtyName(info.ItemType).c_str(), info.NumItems),
            info.ReturnCode == TWRC_SUCCESS ? " v: " + itemToString(info.ItemType, item) : " not available");
}

} // namespace

TwainResult DatExtimageinfo::handle(TW_UINT16 message, TW_EXTIMAGEINFO* request) {
    const auto image = m_source.slot.content().image;
    // A message other than MSG_GET skips this test and must be turned away by checkRequest(),
    // since the image may be missing.
    if (message == MSG_GET && (m_source.state.stage() != Stage::Xferring || !image))
        return failure(TWCC_SEQERROR);
    if (const TwainResult checked = checkRequest(message, MSG_GET, request); checked.failed())
        return checked;

    // The record is declared with one entry and has as many as it says.
    auto* infos = reinterpret_cast<TW_INFO*>(reinterpret_cast<uint8_t*>(request) + offsetof(TW_EXTIMAGEINFO, Info));
    for (TW_INFO& info : std::span(infos, request->NumInfos))
        answer(info, image->imageproperties);
    return success();
}

void DatExtimageinfo::answer(TW_INFO& info, const ImageProperties_t& image) {
    if (std::ranges::count(supportedExtImageInfo, info.InfoID) == 0) {
        info.ReturnCode = TWRC_INFONOTSUPPORTED;
        logInfo(platform::formatText("  %-26s: unsupported", tweiName(info.InfoID).c_str()));
        return;
    }

    const Answer answer = answerFor(info.InfoID, image, m_source.profiles, m_layout.frame());
    // Writes all the fields, so that nothing from the application but the id remains. With a
    // block, the number is a 0 that the handle replaces below; an answer without success gets no
    // block.
    info = {info.InfoID, answer.type, answer.items, answer.code, answer.number};
    if (answer.blockSize > 0 && answer.code == TWRC_SUCCESS) {
        const TW_HANDLE block =
            copyToBlock(m_source.memory, std::as_bytes(std::span(answer.content)), answer.blockSize);
        info.Item = reinterpret_cast<TW_UINTPTR>(block);
        // Without memory only this entry fails, with a null item, and the remaining ones are still
        // answered.
        if (!block)
            info.ReturnCode = TWRC_FAILURE;
    }
    logAnswer(info, answer);
}

} // namespace kestra::twain
