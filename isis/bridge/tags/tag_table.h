// The tags that the driver offers, with their values and choices.
#pragma once

#include "isis/bridge/streams.h"
#include "isis/common/tags.h"

#include <array>
#include <string>
#include <vector>

namespace kestra::isis {

// Values of TAG_COMPRESSION.
constexpr int32_t UNCOMPRESSED = 1;
constexpr int32_t COMPRESSED_G4 = 4;
constexpr int32_t COMPRESSED_JPEG = 6;

// Values of TAG_PHOTOMETRICINTERPRETATION.
constexpr int32_t PIXELS_WHITE_IS_ZERO = 0;
constexpr int32_t PIXELS_BLACK_IS_ZERO = 1;
constexpr int32_t PIXELS_RGB = 2;
constexpr int32_t PIXELS_BGR = 120;

// Values of TAG_FILLORDER: where in a byte its leftmost pixel lies.
constexpr int32_t FILL_HIGH_BIT_FIRST = 1;
constexpr int32_t FILL_LOW_BIT_FIRST = 2;

// Values of TAG_DATAORIENTATION.
constexpr int32_t PORTRAIT = 1;
constexpr int32_t LANDSCAPE = 2;

// Values of TAG_SCANTYPE.
constexpr int32_t SCANTYPE_AUTOMATIC = 0;
constexpr int32_t SCANTYPE_SIMPLEX = 3;
constexpr int32_t SCANTYPE_DUPLEX = 4;

// Values of TAG_ENDORSER_TYPE.
constexpr int32_t ENDORSER_PRE_SCAN = 0;
constexpr int32_t ENDORSER_POST_SCAN = 1;
constexpr int32_t ENDORSER_DIGITAL = 2;

// The value of TAG_DETECTJOBSEP with which the scanner deletes the images of a separator sheet.
constexpr int32_t JOBSEP_DELETE = 2;

// The most that TAG_MAXTIME takes, in tenths of a second.
constexpr int32_t MAX_SCAN_TIME = 3000;

// Setting one of these moves a tray or a paper path: to position 1 or 2, or over to the other one. 0 leaves it.
inline constexpr std::array SWITCH_TAGS = {TAG_SWITCHINPUT, TAG_SWITCHOUTPUT, TAG_SWITCHFRONTREAR};
constexpr int32_t SWITCH_OVER = 3;

// By side.
inline constexpr std::array WINDOW_COUNT_TAGS = {TAG_WINDOW_COUNT_FRONT, TAG_WINDOW_COUNT_BACK};

// The last page's counters as numbers and as texts.
inline constexpr std::array COUNTER_TAGS = {TAG_LASTPAGE_IA1, TAG_LASTPAGE_IA2, TAG_LASTPAGE_IA3, TAG_LASTPAGE_IA4};
inline constexpr std::array COUNTER_TEXT_TAGS = {TAG_LASTPAGE_IA_FIELDA, TAG_LASTPAGE_IA_FIELDB, TAG_LASTPAGE_IA_FIELDC,
                                                 TAG_LASTPAGE_IA_FIELDD};

// How many codes a page can report: a barcode, a 2D code and a patch code.
constexpr size_t BARCODE_COUNT = 3;

// The value of TAG_BAR_TYPE and TAG_BARDATA_TYPE for a barcode whose kind has no number of its own.
constexpr int32_t BARCODE_OTHER = 23;

// What a tag has a value for, which is also what the index of a value means.
enum class TagScope {
    Global,
    Side,
    Stream,   // a value that is set for a front stream also holds for the back's of that kind
    Window,   // by stream code as well, but each for itself
    Endorser, // the slot to which TAG_ENDORSER_INDEX is mapped
    Counter,  // TAG_ENDORSER_COUNTER_INDEX
};

enum class TagKind { List, TextList, Range, RationalList };

struct TagValue {
    int32_t current = 0; // of a text list: an index into `texts`
    int32_t defaultValue = 0;

    std::vector<int32_t> choices; // a list of numbers that has none offers its current value
    std::vector<std::string> texts;

    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t step = 1;

    void setBoth(int32_t value) { current = defaultValue = value; }
};

struct TagRecord {
    Tag number;
    TagScope scope;
    TagKind kind;
    std::array<TagValue, STREAM_COUNT> values;
};

// All tags as they are before the driver has started, in the order in which a host enumerates them.
std::vector<TagRecord> makeTagTable();

} // namespace kestra::isis
