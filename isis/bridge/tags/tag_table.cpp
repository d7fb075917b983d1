#include "isis/bridge/tags/tag_table.h"

#include "isis/bridge/tags/page_sizes.h"

#include <limits>

namespace kestra::isis {
namespace {

using enum TagScope;

constexpr int32_t ANY = std::numeric_limits<int32_t>::max();

struct Choices {
    int32_t defaultValue;
    std::initializer_list<int32_t> values;
};

class TagTableBuilder {
public:
    // The variants repeat over the values: three are for colour, grey and bitonal, and four for the endorser slots.
    void lists(Tag tag, TagScope scope, std::initializer_list<Choices> variants, TagKind kind = TagKind::List) {
        size_t index = 0;
        for (TagValue& value : add(tag, scope, kind)) {
            const Choices& variant = variants.begin()[index++ % variants.size()];
            value.setBoth(variant.defaultValue);
            value.choices = variant.values;
        }
    }

    void list(Tag tag, TagScope scope, int32_t defaultValue, std::initializer_list<int32_t> choices) {
        lists(tag, scope, {{defaultValue, choices}});
    }

    void flag(Tag tag, TagScope scope = Global) { list(tag, scope, 0, {0, 1}); }
    void constant(Tag tag, int32_t value) { list(tag, Global, value, {value}); }
    void report(Tag tag) { list(tag, Global, 0, {}); }

    void range(Tag tag, TagScope scope, int32_t defaultValue, int32_t minimum, int32_t maximum, int32_t step = 1) {
        for (TagValue& value : add(tag, scope, TagKind::Range))
            value = {defaultValue, defaultValue, {}, {}, minimum, maximum, step};
    }

    void texts(Tag tag, TagScope scope, std::initializer_list<const char*> choices) {
        for (TagValue& value : add(tag, scope, TagKind::TextList))
            value.texts.assign(choices.begin(), choices.end());
    }

    void pageSizes(Tag tag) {
        TagValue& value = add(tag, Global, TagKind::TextList).front();
        value.setBoth(1);
        for (const PageSize& page : PAGE_SIZES)
            value.texts.emplace_back(page.name);
    }

    std::vector<TagRecord> take() { return std::move(m_records); }

private:
    std::array<TagValue, STREAM_COUNT>& add(Tag tag, TagScope scope, TagKind kind) {
        m_records.push_back({tag, scope, kind, {}});
        return m_records.back().values;
    }

    std::vector<TagRecord> m_records;
};

void addImageTags(TagTableBuilder& table) {
    table.lists(TAG_PHOTOMETRICINTERPRETATION, Stream,
                {{PIXELS_RGB, {PIXELS_RGB, PIXELS_BGR}},
                 {PIXELS_WHITE_IS_ZERO, {PIXELS_WHITE_IS_ZERO, PIXELS_BLACK_IS_ZERO}},
                 {PIXELS_WHITE_IS_ZERO, {PIXELS_WHITE_IS_ZERO, PIXELS_BLACK_IS_ZERO}}});
    table.lists(TAG_COMPRESSION, Stream,
                {{UNCOMPRESSED, {UNCOMPRESSED, COMPRESSED_JPEG}},
                 {UNCOMPRESSED, {UNCOMPRESSED, COMPRESSED_JPEG}},
                 {UNCOMPRESSED, {UNCOMPRESSED, COMPRESSED_G4}}});
    table.range(TAG_CONTRAST, Side, 30, 0, 255);
    table.range(TAG_BRIGHTNESS, Side, 200, -2, 255);
    table.lists(TAG_FILLORDER, Stream,
                {{FILL_HIGH_BIT_FIRST, {FILL_HIGH_BIT_FIRST}},
                 {FILL_HIGH_BIT_FIRST, {FILL_HIGH_BIT_FIRST}},
                 {FILL_HIGH_BIT_FIRST, {FILL_HIGH_BIT_FIRST, FILL_LOW_BIT_FIRST}}});
    table.flag(TAG_AUTODESKEW, Side);
    table.flag(TAG_DETECTPAGESIZE, Side);
    table.list(TAG_DATAORIENTATION, Global, PORTRAIT, {PORTRAIT, LANDSCAPE});
}

void addEndorserTags(TagTableBuilder& table) {
    table.list(TAG_ENDORSER_INDEX, Global, 0, {0, 1});
    table.lists(TAG_ENDORSER_TYPE, Endorser,
                {{ENDORSER_POST_SCAN, {ENDORSER_POST_SCAN}},
                 {ENDORSER_POST_SCAN, {ENDORSER_POST_SCAN}},
                 {ENDORSER_DIGITAL, {ENDORSER_DIGITAL}},
                 {ENDORSER_DIGITAL, {ENDORSER_DIGITAL}}});
    table.lists(TAG_ENDORSER_SIDE, Endorser, {{0, {0}}, {1, {1}}});
    table.flag(TAG_ENDORSER_PRINTTYPE, Endorser);
    table.list(TAG_ENDORSER_ORIENTATION, Endorser, 1, {1, 2, 3});
    table.texts(TAG_ENDORSER_STRING, Endorser, {""});
    table.range(TAG_ENDORSER_YOFFSET, Endorser, 0, 0, 317);
    table.list(TAG_ENDORSER_COUNTER_INDEX, Global, 0, {0, 1, 2, 3});
    table.range(TAG_ENDORSER_INCSTART, Counter, 0, 0, ANY);
    table.range(TAG_ENDORSER_INCSTEP, Counter, 1, 0, ANY);
    table.list(TAG_ENDORSER_COUNTERDIGITS, Global, 0, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

void addWindowTags(TagTableBuilder& table) {
    table.lists(TAG_SAMPLESPERPIXEL, Window, {{3, {1, 3}}, {1, {1, 3}}, {1, {1, 3}}});
    table.lists(TAG_BITSPERSAMPLE, Window, {{8, {1, 8}}, {8, {1, 8}}, {1, {1, 8}}});
    table.range(TAG_WINDOW, Global, 0, -3, 3);
    table.range(TAG_WINDOW_COUNT_FRONT, Global, 1, 1, 3);
    table.range(TAG_WINDOW_COUNT_BACK, Global, 1, 1, 3);
    table.flag(TAG_DETECTPAGETYPE, Side);
    table.pageSizes(TAG_PAGESIZE);
    table.range(TAG_IMAGEWIDTH, Window, 1000, 1000, 3175, 4);
    table.range(TAG_IMAGELENGTH, Window, 1000, 1000, 3175, 4);
    table.range(TAG_XPOSITION, Window, 0, 0, 400, 4);
    table.range(TAG_YPOSITION, Window, 0, 0, 400, 4);
    table.lists(TAG_XRESOLUTION, Window, {{200, {75, 100, 150, 200, 240, 300, 400, 600}}}, TagKind::RationalList);
    table.lists(TAG_YRESOLUTION, Window, {{200, {}}}, TagKind::RationalList);
    table.list(TAG_SCANORIENTATION, Side, 1, {1, 2, 3, 4});
}

void addScannerTags(TagTableBuilder& table) {
    table.list(TAG_SCANTYPE, Global, SCANTYPE_AUTOMATIC, {SCANTYPE_AUTOMATIC, SCANTYPE_SIMPLEX, SCANTYPE_DUPLEX});
    table.constant(TAG_FEEDER, 0);
    table.flag(TAG_SCANAHEAD);
    table.constant(TAG_SCANAHEAD_PAGES, 0);
    table.range(TAG_SCANAHEAD_MAXPAGES, Global, 0, 0, 32752);
    table.constant(TAG_MAXPAGES, 500);
    table.texts(TAG_SCANNERID, Global, {""});
    table.constant(TAG_MORE_SETTINGS, 1);
    table.constant(TAG_PLANARCONFIGURATION, 1);
    table.texts(TAG_DITHER, Global, {"None", "Text", "Photo"});
    table.range(TAG_MAXTIME, Global, 300, 0, MAX_SCAN_TIME);
    table.constant(TAG_BELL, 0);
    table.constant(TAG_BUFSIZE, 8192);
    table.flag(TAG_BARCODE);
    table.list(TAG_BAR_TYPE, Global, BARCODE_OTHER, {0, BARCODE_OTHER});
    table.flag(TAG_BAR_RETURNSPATCH);
    table.flag(TAG_PATCH_ENABLE);
    table.list(TAG_BARDATA_TYPE, Global, 0, {0, 0, 0});
    table.texts(TAG_BARDATA_TEXT, Global, {"None", "None", "None"});
    table.list(TAG_MANUALFEED, Global, 0, {0, 1, 2});
    table.range(TAG_MANUALTIMEOUT, Global, 30, 0, 120);
    table.flag(TAG_ERRORS_AT_FRONT_PANEL_ONLY);
    table.flag(TAG_FORWARD_ENDORSER_EVERY_IMAGE);
    table.list(TAG_DETECTJOBSEP, Global, 0, {0, 1, JOBSEP_DELETE});
    table.report(TAG_JOBSEPDETECTED);
    table.flag(TAG_DETECTBLANKIMAGE, Side);
    table.texts(TAG_CONFIGURATIONS, Global, {"TAG_CONFIG_1", "TAG_CONFIG_2"});
    table.texts(TAG_CONFIG_1, Global, {"Kestra Travon USB3"});
    table.pageSizes(TAG_CONFIG_2);
    for (const Tag tag : SWITCH_TAGS)
        table.list(tag, Global, 0, {0, 1, 2, SWITCH_OVER});
    table.texts(TAG_PROFILES, Global, {});
    table.texts(TAG_VENDOR_NAME, Global, {"Kestra"});
    table.texts(TAG_PRODUCT_NAME, Global, {"Z31"});
    table.list(TAG_SCANNER_CONNECTED, Global, 1, {0, 1});
}

void addReportTags(TagTableBuilder& table) {
    for (const Tag tag :
         {TAG_LASTPAGE_ID, TAG_LASTPAGE_SIZE, TAG_LASTPAGE_IA1, TAG_LASTPAGE_IA2, TAG_LASTPAGE_IA3, TAG_LASTPAGE_IA4,
          TAG_LASTPAGE_MONTH, TAG_LASTPAGE_DAY, TAG_LASTPAGE_YEAR, TAG_LASTPAGE_HOUR, TAG_LASTPAGE_MINUTE,
          TAG_LASTPAGE_SECOND, TAG_LASTPAGE_SIDE, TAG_LASTPAGE_INPUT, TAG_LASTPAGE_OUTPUT, TAG_LASTPAGE_INTEGRITY,
          TAG_LASTPAGE_INTEGRITY_FD, TAG_LASTPAGE_INTEGRITY_BD, TAG_LASTPAGE_DOUBLEFEED})
        table.report(tag);
    for (const Tag tag : {TAG_LASTPAGE_IA_FIXED, TAG_LASTPAGE_IA_FIELDA, TAG_LASTPAGE_IA_FIELDB, TAG_LASTPAGE_IA_FIELDC,
                          TAG_LASTPAGE_IA_FIELDD, TAG_LASTPAGE_ENDORSER})
        table.texts(tag, Global, {""});
    table.report(TAG_MAXSCANNINGSPEED);
}

} // namespace

std::vector<TagRecord> makeTagTable() {
    TagTableBuilder table;
    addImageTags(table);
    addEndorserTags(table);
    addWindowTags(table);
    addScannerTags(table);
    addReportTags(table);
    return table.take();
}

} // namespace kestra::isis
