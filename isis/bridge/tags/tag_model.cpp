// The values of the tags, and the host's questions about them.
#include "isis/bridge/tags/tag_model.h"

#include <stdexcept>
#include <utility>

namespace kestra::isis {
namespace {

// A host may be shown the first tags only, but never fewer than these.
constexpr int32_t MIN_REPORTED_TAGS = 12;

// The windows that colour detection leaves alone.
bool isLastWindow(int32_t window) {
    return WindowTable::positionOf(window) == STREAMS_PER_SIDE - 1;
}

// The lowest EndorserMode that locks the tag, or 0.
int32_t lockingEndorserMode(Tag tag) {
    if (isOneOf(tag, {TAG_ENDORSER_ORIENTATION, TAG_ENDORSER_COUNTERDIGITS}))
        return ENDORSER_MODE_KEEPS_TOKENS;
    if (isOneOf(tag, {TAG_ENDORSER_STRING, TAG_ENDORSER_YOFFSET, TAG_ENDORSER_PRINTTYPE}))
        return ENDORSER_MODE_KEEPS_PLACEMENT;
    if (isOneOf(tag, {TAG_ENDORSER_INCSTART, TAG_ENDORSER_INCSTEP}))
        return ENDORSER_MODE_KEEPS_COUNTERS;
    return 0;
}

// An index outside the list gives an empty text, where TagModel::text throws instead.
std::string_view textAt(const TagValue& value, int32_t index) {
    return index >= 0 && index < std::ssize(value.texts) ? value.texts[static_cast<size_t>(index)] : std::string_view();
}

} // namespace

const TagRecord* TagModel::FindTag(Tag tag) const {
    const auto record = std::ranges::find(m_records, tag, &TagRecord::number);
    return record != m_records.end() ? &*record : nullptr;
}

// Both an unknown tag and an index past the record's values throw. The functions that answer the
// host look the tag up with FindTag first and return ISIS_TAG_NOT_FOUND.
const TagValue& TagModel::at(Tag tag, size_t index) const {
    const TagRecord* record = FindTag(tag);
    if (!record)
        throw std::out_of_range("The driver has no such tag.");
    return record->values.at(index);
}

TagValue& TagModel::at(Tag tag, size_t index) {
    // Casting const away is allowed because this overload is called on a model that is not const;
    // the lookup itself stays in one place.
    return const_cast<TagValue&>(std::as_const(*this).at(tag, index));
}

std::string& TagModel::text(Tag tag, size_t index) {
    TagValue& value = at(tag, index);
    // Gives the list entry itself, so writing through the reference changes the tag's text.
    return value.texts.at(static_cast<size_t>(value.current));
}

// Finds which of a record's values the host means, from the window, endorser or counter it has
// selected. Window values follow the stream: when the table puts another stream into a window, the
// same window number leads to other values.
size_t TagModel::SubRecordIndex(const TagRecord& record) const {
    switch (record.scope) {
    case TagScope::Side:
        return WindowTable::sideOf((*this)(TAG_WINDOW));
    case TagScope::Stream:
    case TagScope::Window:
        return windows.StreamOfWindow((*this)(TAG_WINDOW));
    case TagScope::Endorser:
        return endorserSlot();
    case TagScope::Counter:
        return counterIndex();
    case TagScope::Global:
        break;
    }
    return 0;
}

int32_t TagModel::selected(Tag tag) const {
    // Digits depend on both the endorser and the counter, and a record has a single index, so they
    // are kept in a table of their own.
    if (tag == TAG_ENDORSER_COUNTERDIGITS)
        return counterDigits[endorserSlot()][counterIndex()];
    if (tag == TAG_DETECTPAGETYPE && isLastWindow((*this)(TAG_WINDOW)))
        return 0;
    // The result of FindTag is used at once, so the tag must be one the model has.
    return selectedValue(*FindTag(tag)).current;
}

bool TagModel::isDuplex() const {
    const int32_t type = (*this)(TAG_SCANTYPE);
    // Any type other than these two counts as duplex.
    return type != SCANTYPE_AUTOMATIC && type != SCANTYPE_SIMPLEX;
}

int32_t TagModel::windowsPerSheet() const {
    // Two front windows and one back window give 3 in duplex and 2 otherwise; the back count may
    // be set while it does not matter.
    return (*this)(TAG_WINDOW_COUNT_FRONT) + (isDuplex() ? (*this)(TAG_WINDOW_COUNT_BACK) : 0);
}

bool TagModel::IsTagLocked(Tag tag) const {
    // Tested first, so these tags stay open even under a scanner-side profile. TAG_PROFILES has
    // to, or the host could not choose another setup.
    if (isOneOf(tag, SWITCH_TAGS) ||
        isOneOf(tag, {TAG_ALLTAGS, TAG_FILLORDER, TAG_PHOTOMETRICINTERPRETATION, TAG_MAXTIME, TAG_WINDOW, TAG_SCANAHEAD,
                      TAG_SCANAHEAD_PAGES, TAG_PROFILES}))
        return false;

    const int32_t mode = settings().endorserMode;
    const int32_t lockingMode = lockingEndorserMode(tag);
    // A mode also locks the tags of the modes below it. A mode above ENDORSER_MODE_KEEPS_COUNTERS
    // locks nothing here.
    if (lockingMode != 0 && mode >= lockingMode && mode <= ENDORSER_MODE_KEEPS_COUNTERS)
        return true;
    return m_context.state.scannerSideProfile;
}

Status TagModel::GetTagLong(Tag tag, Item item, int32_t& out) const {
    // Items of TAG_ALLTAGS number the records from 0 and yield their tags. For other tags an item
    // above 0 is refused.
    if (tag == TAG_ALLTAGS && item >= 0 && item < std::ssize(m_records))
        out = m_records[static_cast<size_t>(item)].number;
    else if (FindTag(tag) && item <= 0)
        out = selected(tag);
    else
        return Status::error(ISIS_TAG_NOT_FOUND);
    return Status();
}

Status TagModel::GetTagDefault(Tag tag, Item item, int32_t& out) const {
    const TagRecord* record = FindTag(tag);
    if (!record || item > 0)
        return Status::error(ISIS_TAG_NOT_FOUND);
    out = selectedValue(*record).defaultValue;
    return Status();
}

Status TagModel::textOf(Tag tag, int32_t index, std::string& out) const {
    const TagRecord* record = FindTag(tag);
    if (!record || record->kind != TagKind::TextList)
        return Status::error(ISIS_TAG_NOT_FOUND);
    // Only the endorser text is cut to its longest length; npos leaves the others whole.
    out = textAt(selectedValue(*record), index).substr(0, tag == TAG_ENDORSER_STRING ? MAX_ENDORSER_LENGTH : out.npos);
    return Status();
}

Status TagModel::GetTagAscii(Tag tag, std::string& out) const {
    return FindTag(tag) ? textOf(tag, selected(tag), out) : Status::error(ISIS_TAG_NOT_FOUND);
}

Status TagModel::GetTagAsciiDefault(Tag tag, std::string& out) const {
    if (tag != TAG_ENDORSER_STRING)
        return FindTag(tag) ? textOf(tag, at(tag).defaultValue, out) : Status::error(ISIS_TAG_NOT_FOUND);
    out.clear();
    return Status();
}

// The member pointer lets one function measure either the current or the default text.
Status TagModel::lengthOf(Tag tag, int32_t TagValue::*index, int32_t& out) const {
    const TagRecord* record = FindTag(tag);
    if (tag == TAG_ALLTAGS) {
        const auto count = static_cast<int32_t>(m_records.size());
        const int32_t reported = settings().reportedTagTableLength;
        // A setting of 11 is below the minimum and gives the full count, while 20 gives 20, or the
        // count if there are fewer tags.
        out = reported >= MIN_REPORTED_TAGS ? std::min(reported, count) : count;
    } else if (!record) {
        return Status::error(ISIS_TAG_NOT_FOUND);
    } else if (tag == TAG_ENDORSER_STRING) {
        // The greatest length, whatever the present text, so that a host can size its buffer once.
        out = MAX_ENDORSER_LENGTH;
    } else if (record->kind == TagKind::TextList) {
        // Includes the terminating zero, so an empty text has length 1.
        out = static_cast<int32_t>(textAt(at(tag), at(tag).*index).size() + 1);
    } else {
        out = 1;
    }
    return Status();
}

Status TagModel::GetTagFlags(Tag tag, int32_t& out) const {
    if (!FindTag(tag))
        return Status::error(ISIS_TAG_NOT_FOUND);
    out = 0;
    return Status();
}

Status TagModel::GetTagType(Tag tag, uint16_t& out) const {
    const TagRecord* record = FindTag(tag);
    if (!record)
        return Status::error(ISIS_TAG_NOT_FOUND);
    out = record->kind == TagKind::TextList       ? TYPE_ASCII
          : record->kind == TagKind::RationalList ? TYPE_RATIONAL
                                                  : TYPE_LONG;
    return Status();
}

} // namespace kestra::isis
