/*
 * Moves a scanned sheet's data into the tags and turns them into messages for the next drivers.
 * PageInfoToTags goes first: it takes the side from TAG_WINDOW and stores page data and codes for
 * it. announcePage then reads much of that back from the tags and the rest from the record, so
 * both must be given the same page and window. Codes go out separately: selectBarcode picks one of
 * those stored, and announceBarcode reports whichever is picked. The messages are collected in a
 * list rather than sent here, and their order in it is the order of the calls.
 */
#include "isis/bridge/pages/page_tags.h"

#include "isis/common/image_format.h"

#include <utility>

namespace kestra::isis {
namespace {

constexpr size_t MAX_BARCODE_LENGTH = 511;

// The ISIS types of the scanner's barcode types, from 1 on.
constexpr std::array BARCODE_TYPES = {15, 4, 14};
constexpr std::array BARCODE_2D_TYPES = {31, 38};

// The text is only a view into the sheet's record or a literal, so a code must not outlive the
// record it was made from.
struct IsisCode {
    std::string_view text;
    int32_t type;
};

// By the scanner's patch code, from 1 on.
constexpr std::array<IsisCode, 6> PATCH_CODES = {{
    {"Patchcode T", 11},
    {"Patchcode 2", 9},
    {"Patchcode 3", 10},
    {"Patchcode 1", 24},
    {"Patchcode 4", 25},
    {"Patchcode 6", 26},
}};

// The imprinter that an image header marks with this prints after the sheet has passed the cameras.
constexpr int32_t PRINTED_POST_SCAN = 2;

// Numbers count from 1, so with BARCODE_TYPES 3 gives 14, while 0, 4 and negative numbers give
// `otherwise`. The range is checked before the subtraction, which keeps the cast from wrapping
// around.
template <class T, size_t N>
T lookUp(const std::array<T, N>& table, int32_t number, T otherwise) {
    return number >= 1 && number <= std::ssize(table) ? table[static_cast<size_t>(number - 1)] : otherwise;
}

// The number is a position in the table and not the digit in the name: 4 gives "Patchcode 1" with
// type 24. A code beyond 6 gives "None" with type 0.
IsisCode PatchCodeName(int32_t code) {
    return lookUp(PATCH_CODES, code, {"None", 0});
}

size_t currentSide(const TagModel& tags) {
    return WindowTable::sideOf(tags(TAG_WINDOW));
}

size_t otherSide(size_t side) {
    return side == FRONT_SIDE ? BACK_SIDE : FRONT_SIDE;
}

std::string shown(const PrintedText& printed) {
    return printed.text.substr(0, MAX_ENDORSER_LENGTH);
}

// Packs the codes without gaps, in the order barcode, 2D barcode, patch code. With all of them
// enabled, a sheet that has no barcode, a 2D type of 2 and patch code 1 gets type 38 at index 0
// and type 11 at index 1.
void codesToTags(TagModel& tags, const DocRecord& doc) {
    std::vector<IsisCode> codes;
    if (tags(TAG_BARCODE) && doc.barcode.type)
        codes.push_back({doc.barcode.text, lookUp(BARCODE_TYPES, doc.barcode.type, BARCODE_OTHER)});
    if (tags(TAG_BARCODE) && doc.barcode2D.type)
        codes.push_back({doc.barcode2D.text, lookUp(BARCODE_2D_TYPES, doc.barcode2D.type, BARCODE_OTHER)});
    if (doc.patchCode && (tags(TAG_PATCH_ENABLE) || tags(TAG_BAR_RETURNSPATCH)))
        codes.push_back(PatchCodeName(doc.patchCode));
    // Fills up with empty codes of type 0, so the loop below also overwrites what the previous
    // page left in the tags.
    codes.resize(BARCODE_COUNT);

    for (size_t index = 0; index < BARCODE_COUNT; ++index) {
        tags.at(TAG_BARDATA_TYPE).choices[index] = codes[index].type;
        tags.at(TAG_BARDATA_TEXT).texts[index] = codes[index].text.substr(0, MAX_BARCODE_LENGTH);
    }
    // No code is selected yet: TAG_BARDATA_TYPE reads 0 until selectBarcode is called, even if the
    // page has codes.
    tags(TAG_BARDATA_TYPE) = tags(TAG_BARDATA_TEXT) = 0;
    tags(TAG_JOBSEPDETECTED) = doc.patchCode && tags(TAG_DETECTJOBSEP);
}

// Collects messages in the order of the calls. It holds the tags by reference and reads them at
// each call, so a value must be in its tag before it is forwarded.
class Announcer {
public:
    explicit Announcer(const TagModel& tags) : m_tags(tags) {}

    void signal(uint16_t message) { m_list.push_back({message}); }
    void text(Tag tag, std::string value) { m_list.push_back({PIX_TAG_SET_ASCII, tag, {}, std::move(value)}); }

    // Longs and rationals share one form with denominator 1, so a resolution of 300 becomes 300/1.
    // The cast to unsigned keeps the bits of a negative value.
    void number(Tag tag, int32_t value, uint16_t message = PIX_TAG_SET_LONG) {
        m_list.push_back({message, tag, {static_cast<uint32_t>(value), 1}});
    }

    // These pass on what the host would read.
    void ForwardTagValue(Tag tag) { number(tag, m_tags.selected(tag)); }

    void forwardTagText(Tag tag) {
        std::string value;
        m_tags.GetTagAscii(tag, value);
        text(tag, std::move(value));
    }

    // Hands over the list itself, so it has to be the last call.
    Announcements take() { return std::move(m_list); }

private:
    const TagModel& m_tags;
    Announcements m_list;
};

void announceImage(Announcer& out, const ImageSlot& slot) {
    out.number(TAG_IMAGEWIDTH, slot.pixelsPerLine);
    // A negative line count is announced by its magnitude, -3300 as 3300. Widening to 64 bits
    // first keeps `abs` defined for the lowest 32-bit value.
    out.number(TAG_IMAGELENGTH, static_cast<int32_t>(std::abs(int64_t{slot.lines})));
    out.number(TAG_XRESOLUTION, slot.resolution, PIX_TAG_SET_RATIONAL);
    out.number(TAG_YRESOLUTION, slot.resolution, PIX_TAG_SET_RATIONAL);
    for (const Tag tag : {TAG_SAMPLESPERPIXEL, TAG_BITSPERSAMPLE, TAG_PHOTOMETRICINTERPRETATION})
        out.ForwardTagValue(tag);
    // An image of 8 bits per pixel gets neither tag; one of 24 gets the planar configuration, and
    // other depths get the fill order.
    if (slot.bitsPerPixel != 8)
        out.ForwardTagValue(slot.bitsPerPixel == 24 ? TAG_PLANARCONFIGURATION : TAG_FILLORDER);

    // For an unknown format no compression is announced at all, rather than a wrong one.
    if (const ImageFormat format = imageFormatOf(slot.compression); format != ImageFormat::Unknown) {
        out.number(TAG_COMPRESSION, format == ImageFormat::Bmp    ? UNCOMPRESSED
                                    : format == ImageFormat::Tiff ? COMPRESSED_G4
                                                                  : COMPRESSED_JPEG);
    }
}

void announceLastPage(Announcer& out, const TagModel& tags, const DocRecord& doc, const ImageSlot& slot) {
    out.ForwardTagValue(TAG_LASTPAGE_SIZE);
    out.ForwardTagValue(TAG_LASTPAGE_SIDE);
    if (tags(TAG_DETECTPAGETYPE, currentSide(tags)))
        out.number(TAG_LASTPAGE_ACD_DETECTED_TYPE, doc.sides[currentSide(tags)].colorType);
    // Both marks are sent only when set, so their absence means that the image was not marked.
    if (slot.blankPageMark)
        out.number(TAG_BPD_IMAGENOTUSED_MARK, slot.blankPageMark);
    if (slot.colorDetectionMark)
        out.number(TAG_CD_IMAGENOTUSED_MARK, 1);

    for (const Tag tag :
         {TAG_LASTPAGE_DAY, TAG_LASTPAGE_MONTH, TAG_LASTPAGE_YEAR, TAG_LASTPAGE_HOUR, TAG_LASTPAGE_MINUTE,
          TAG_LASTPAGE_SECOND, TAG_LASTPAGE_INPUT, TAG_LASTPAGE_OUTPUT, TAG_LASTPAGE_DOUBLEFEED, TAG_LASTPAGE_INTEGRITY,
          TAG_LASTPAGE_INTEGRITY_FD, TAG_LASTPAGE_INTEGRITY_BD, TAG_LASTPAGE_IA1, TAG_LASTPAGE_IA2, TAG_LASTPAGE_IA3,
          TAG_LASTPAGE_IA4, TAG_LASTPAGE_ID})
        out.ForwardTagValue(tag);
    out.forwardTagText(TAG_LASTPAGE_IA_FIXED);
    for (const Tag tag : COUNTER_TEXT_TAGS)
        out.forwardTagText(tag);
}

// Sends one group of text, type, side and a closing ready signal for each print that belongs to
// this page. The start signal comes before the first group only, and a page without prints gets no
// signal.
void announceEndorsers(Announcer& out, const TagModel& tags, const DocRecord& doc) {
    const size_t page = currentSide(tags);
    bool started = false;
    const auto announce = [&](const PrintedText& printed, int32_t type, size_t side) {
        if (!std::exchange(started, true))
            out.signal(PIX_DRV_ENDORSER_DATA_START);
        out.text(TAG_LASTPAGE_ENDORSER, shown(printed));
        out.number(TAG_ENDORSER_TYPE, type);
        out.number(TAG_ENDORSER_SIDE, static_cast<int32_t>(side));
        out.signal(PIX_DRV_ENDORSER_DATA_READY);
    };

    // The print of the page's own side is announced, and the other side's in two cases. A back
    // print goes with the front page if the sheet has no back side. With
    // TAG_FORWARD_ENDORSER_EVERY_IMAGE, a print also goes with the opposite page if that side has
    // none itself: a front print alone is then announced for both pages.
    for (const size_t side : SIDES) {
        const PrintedText& endorser = doc.sides[side].endorser;
        const bool hasNoPage = side == BACK_SIDE && !doc.hasBackSide;
        const bool standsIn = !doc.sides[otherSide(side)].endorser.mode && tags(TAG_FORWARD_ENDORSER_EVERY_IMAGE);
        if (endorser.mode && (side == page || hasNoPage || standsIn))
            announce(endorser, endorser.mode == PRINTED_POST_SCAN ? ENDORSER_POST_SCAN : ENDORSER_PRE_SCAN, side);
    }
    // A stamp belongs to one image, so it is never announced for the opposite side.
    if (doc.sides[page].stamp.mode)
        announce(doc.sides[page].stamp, ENDORSER_DIGITAL, page);
}

} // namespace

void PageInfoToTags(TagModel& tags, const DocRecord& doc, const ImageSlot& slot) {
    const size_t side = currentSide(tags);
    const SideRecord& record = doc.sides[side];
    const std::pair<Tag, int32_t> values[] = {
        {TAG_LASTPAGE_ID, static_cast<int32_t>(doc.seqId)},
        {TAG_LASTPAGE_SIZE, static_cast<int32_t>(slot.file.size())},
        {TAG_LASTPAGE_SIDE, side == BACK_SIDE},
        {TAG_LASTPAGE_YEAR, doc.time.year},
        {TAG_LASTPAGE_MONTH, doc.time.month},
        {TAG_LASTPAGE_DAY, doc.time.day},
        {TAG_LASTPAGE_HOUR, doc.time.hour},
        {TAG_LASTPAGE_MINUTE, doc.time.minute},
        {TAG_LASTPAGE_SECOND, doc.time.second},
        {TAG_LASTPAGE_INPUT, doc.inputTray},
        {TAG_LASTPAGE_OUTPUT, doc.outputTray},
        {TAG_LASTPAGE_DOUBLEFEED, doc.doubleFeed},
        {TAG_LASTPAGE_INTEGRITY, record.integrity},
        {TAG_LASTPAGE_INTEGRITY_FD, record.integrityValues[0]},
        {TAG_LASTPAGE_INTEGRITY_BD, record.integrityValues[1]},
    };
    for (const auto& [tag, value] : values)
        tags.at(tag).setBoth(value);

    for (size_t counter = 0; counter < COUNTER_COUNT; ++counter) {
        tags.at(COUNTER_TAGS[counter]).setBoth(static_cast<int32_t>(doc.counters[counter]));
        tags.text(COUNTER_TEXT_TAGS[counter]) = std::to_string(doc.counters[counter]);
    }
    // If the sheet has no fixed text, the tag keeps the one it had before.
    if (!doc.fixedText.empty())
        tags.text(TAG_LASTPAGE_IA_FIXED) = doc.fixedText.substr(0, MAX_FIXED_TEXT_LENGTH);

    const PrintedText& opposite = doc.sides[otherSide(side)].endorser;
    // Takes the first text that is not empty: this side's endorser, then the opposite side's, then
    // this side's stamp. If all are empty, the tag is emptied too, so no text of an earlier page
    // remains.
    tags.text(TAG_LASTPAGE_ENDORSER) = shown(!record.endorser.text.empty() ? record.endorser
                                             : !opposite.text.empty()      ? opposite
                                                                           : record.stamp);
    codesToTags(tags, doc);
}

// TAG_BARDATA_TEXT holds the index of the code, but TAG_BARDATA_TYPE holds the type itself. The
// index must be below BARCODE_COUNT. As codes are stored without gaps, a caller can count up from
// 0 and stop at the first false.
bool selectBarcode(TagModel& tags, size_t index) {
    tags(TAG_BARDATA_TEXT) = static_cast<int32_t>(index);
    tags(TAG_BARDATA_TYPE) = tags.at(TAG_BARDATA_TYPE).choices[index];
    return tags(TAG_BARDATA_TYPE) != 0;
}

bool reportsCodes(const TagModel& tags) {
    return tags(TAG_BARCODE) || tags(TAG_PATCH_ENABLE) || tags(TAG_BAR_RETURNSPATCH);
}

// For a text or a rational the result points into this object, so the announcement must stay
// alive, unmoved and unchanged while the receiver uses it. A long is passed by value.
Param Announcement::p2() const {
    if (message == PIX_TAG_SET_ASCII)
        return toParam(text.c_str());
    return message == PIX_TAG_SET_RATIONAL ? toParam(&number) : number.numerator;
}

Announcements announcePage(const TagModel& tags, const DocRecord* doc, size_t stream) {
    Announcer out(tags);
    out.ForwardTagValue(TAG_WINDOW);
    // A deleted page still names its window first, and gets nothing else but the deleted mark.
    if (!doc || !doc->slots[stream].file) {
        out.number(TAG_IMAGEDELETED, 1);
        return out.take();
    }

    announceImage(out, doc->slots[stream]);
    announceLastPage(out, tags, *doc, doc->slots[stream]);
    announceEndorsers(out, tags, *doc);
    // Looking at the first code is enough, since codesToTags fills the choices from the front.
    if (reportsCodes(tags))
        out.number(TAG_BARCODE, tags.at(TAG_BARDATA_TYPE).choices.front() != 0);
    return out.take();
}

// Reports what selectBarcode selected last, so that has to be called before. The signal precedes
// the type and text.
Announcements announceBarcode(const TagModel& tags, bool withTags) {
    Announcer out(tags);
    out.signal(PIX_DRV_BARDATAREADY);
    if (withTags) {
        out.ForwardTagValue(TAG_BARDATA_TYPE);
        out.forwardTagText(TAG_BARDATA_TEXT);
    }
    return out.take();
}

} // namespace kestra::isis
