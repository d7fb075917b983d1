#pragma once

#include "isis/bridge/context.h"
#include "isis/bridge/tags/page_sizes.h"
#include "isis/bridge/tags/tag_table.h"
#include "isis/bridge/tags/window_table.h"
#include "profile/records/counter.h"

#include <algorithm>
#include <string_view>

namespace kestra::isis {

// The front and the back imprinter, and the front and the back Bates stamp.
constexpr size_t ENDORSER_SLOT_COUNT = 4;

// The most that the host is told of an endorser's text, and of the fixed text.
constexpr size_t MAX_ENDORSER_LENGTH = 255;
constexpr size_t MAX_FIXED_TEXT_LENGTH = 10;

// The setting EndorserMode takes the endorsers away from the host step by step. From these values on, the scanner's
// own profile keeps what they name.
constexpr int32_t ENDORSER_MODE_KEEPS_TOKENS = 1;
constexpr int32_t ENDORSER_MODE_KEEPS_TEXT = 2;
constexpr int32_t ENDORSER_MODE_KEEPS_PLACEMENT = 3;
constexpr int32_t ENDORSER_MODE_KEEPS_COUNTERS = 4;

// The qualifier of a tag argument: an index or, below 0, one of these.
using Item = int16_t;
constexpr auto ITEM_LOW = static_cast<Item>(QUALIFIER_LOW);
constexpr auto ITEM_HIGH = static_cast<Item>(QUALIFIER_HIGH);
constexpr auto ITEM_STEP = static_cast<Item>(QUALIFIER_STEP);

constexpr bool isOneOf(Tag tag, const auto& tags) {
    return std::ranges::find(tags, tag) != std::end(tags);
}

constexpr bool isOneOf(Tag tag, std::initializer_list<Tag> tags) {
    return std::ranges::find(tags, tag) != tags.end();
}

// The tags and what the host may do with them, short of anything that involves the scanner or its profile.
//
// The host reaches a tag's values through TAG_WINDOW, TAG_ENDORSER_INDEX and TAG_ENDORSER_COUNTER_INDEX, and the driver
// by the index that the tag's scope gives. The host's operations answer a status and set `out` only with 0.
class TagModel {
public:
    explicit TagModel(Context& context) : m_context(context), m_records(makeTagTable()) {}

    // ---- For the driver, which names only tags of the table ----

    TagValue& at(Tag tag, size_t index = 0);
    const TagValue& at(Tag tag, size_t index = 0) const;

    // The current value, and the current text of a text list.
    int32_t& operator()(Tag tag, size_t index = 0) { return at(tag, index).current; }
    int32_t operator()(Tag tag, size_t index = 0) const { return at(tag, index).current; }
    std::string& text(Tag tag, size_t index = 0);

    // The value that the host would reach now.
    int32_t selected(Tag tag) const;

    bool isDuplex() const;
    int32_t windowsPerSheet() const;

    // Brings the current values of a range tag into the range.
    void ClampTagValue(Tag tag);

    // With colour detection on, a side has one window.
    void AdjustWindowsForDetection(size_t side);

    WindowTable windows;
    PaperSize userFormat = FIRST_USER_FORMAT;
    std::vector<size_t> endorserMap = {0, 1}; // the slot of each value of TAG_ENDORSER_INDEX
    std::array<std::array<int32_t, COUNTER_COUNT>, ENDORSER_SLOT_COUNT> counterDigits{};
    std::array<bool, COUNTER_COUNT> counterChanged{}; // by the host, and not yet sent

    // ---- The host's questions ----

    const TagRecord* FindTag(Tag tag) const;
    bool IsTagLocked(Tag tag) const;

    Status GetTagLong(Tag tag, Item item, int32_t& out) const;
    Status GetTagDefault(Tag tag, Item item, int32_t& out) const;
    Status GetTagAscii(Tag tag, std::string& out) const;
    Status GetTagAsciiDefault(Tag tag, std::string& out) const;
    Status GetTagLength(Tag tag, int32_t& out) const { return lengthOf(tag, &TagValue::current, out); }
    Status GetTagLengthDefault(Tag tag, int32_t& out) const { return lengthOf(tag, &TagValue::defaultValue, out); }
    Status GetTagFlags(Tag tag, int32_t& out) const;
    Status GetTagType(Tag tag, uint16_t& out) const;

    Status ChoiceCount(Tag tag, uint16_t& out) const;
    Status ChoiceGetLong(Tag tag, Item item, int32_t& out) const;
    Status ChoiceGetAscii(Tag tag, Item item, std::string& out) const;
    Status ChoiceGetAsciiLength(Tag tag, Item item, uint16_t& out) const;
    Status ChoiceGetFlags(Tag tag, int32_t& out) const;

    // ---- The host's settings ----

    // Whether SetTagLong would take the value. Only values that serve as an index or a divisor are held to the choices.
    Status checkSetting(Tag tag, Item item, int32_t value) const;
    Status SetTagLong(Tag tag, Item item, int32_t value);

    // TAG_ENDORSER_STRING takes any text. With any other text list the host chooses a value by its text.
    Status setEndorserText(std::string_view text);
    Status findChoice(Tag tag, std::string_view text, int32_t& out) const;

    // Unless it is locked. TAG_ALLTAGS stands for all.
    void ResetTagToDefault(Tag tag);

    // Takes "start" for the first counter, or "fixed text.start.start" with up to four counters, the first one last.
    void SendParams(std::string_view text);

    const Settings& settings() const { return m_context.settings; }

private:
    size_t SubRecordIndex(const TagRecord& record) const;
    const TagValue& selectedValue(const TagRecord& record) const { return record.values[SubRecordIndex(record)]; }
    size_t endorserSlot() const { return endorserMap.at(static_cast<size_t>((*this)(TAG_ENDORSER_INDEX))); }
    size_t counterIndex() const { return static_cast<size_t>((*this)(TAG_ENDORSER_COUNTER_INDEX)); }

    Status textOf(Tag tag, int32_t index, std::string& out) const;
    Status lengthOf(Tag tag, int32_t TagValue::*index, int32_t& out) const;

    bool isSingleWindowCount(Tag tag) const;
    int depthChoiceCount(Tag tag) const;
    Status depthChoice(Tag tag, Item item, int32_t& out) const;
    Status rangeChoice(const TagRecord& record, Item item, int32_t& out) const;
    Status listChoice(const TagRecord& record, Item item, int32_t& out) const;

    bool SetTagValue(Tag tag, size_t index, int32_t value);
    bool setArea(Tag tag, size_t stream, int32_t value);
    bool setInScope(const TagRecord& record, int32_t value);
    void setDetection(int32_t value);
    void setDepth(Tag tag, int32_t window, int32_t value);

    Context& m_context;
    std::vector<TagRecord> m_records;
};

} // namespace kestra::isis
