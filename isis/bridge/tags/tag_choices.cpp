// The values among which the host may choose.
#include "isis/bridge/tags/tag_model.h"

#include <limits>

namespace kestra::isis {
namespace {

constexpr int32_t CHOICE_FLAG_RANGE = 0x20000;
constexpr int32_t CHOICE_FLAG_LIST = 0x40000;

bool isDepth(Tag tag) {
    return tag == TAG_BITSPERSAMPLE || tag == TAG_SAMPLESPERPIXEL;
}

// Both ends of a range count: 100 to 600 in steps of 100 gives 500 / 100 + 1 = 6. The subtraction
// is done in 64 bits because the span of two int32_t limits can overflow 32, and the step must not
// be 0. An empty list of numbers still counts 1, for which listChoice gives the current value, but
// an empty list of texts counts 0.
int64_t choiceCountOf(TagKind kind, const TagValue& value) {
    if (kind == TagKind::Range)
        return (int64_t{value.maximum} - value.minimum) / value.step + 1;
    if (kind == TagKind::TextList)
        return std::ssize(value.texts);
    return std::max<int64_t>(std::ssize(value.choices), 1);
}

} // namespace

// With page type detection on for a side, its window count has 1 as the sole choice.
bool TagModel::isSingleWindowCount(Tag tag) const {
    return std::ranges::any_of(
        SIDES, [&](size_t side) { return tag == WINDOW_COUNT_TAGS[side] && (*this)(TAG_DETECTPAGETYPE, side) != 0; });
}

Status TagModel::ChoiceCount(Tag tag, uint16_t& out) const {
    const TagRecord* record = FindTag(tag);
    if (!record)
        return Status::error(ISIS_TAG_NOT_FOUND);

    // Locked tags and fixed window counts keep this 1, since the value they have is the one choice
    // left.
    int64_t count = 1;
    if (!IsTagLocked(tag) && !isSingleWindowCount(tag))
        count = isDepth(tag) ? depthChoiceCount(tag) : choiceCountOf(record->kind, selectedValue(*record));
    // Reached with 0 by a text list without entries, which is reported like an unknown tag.
    if (count <= 0)
        return Status::error(ISIS_TAG_NOT_FOUND);
    // A count of 65534 is passed on as it is; from 65535 on, 1 is reported, because the result has
    // 16 bits.
    out = count < std::numeric_limits<uint16_t>::max() ? static_cast<uint16_t>(count) : 1;
    return Status();
}

Status TagModel::ChoiceGetLong(Tag tag, Item item, int32_t& out) const {
    const TagRecord* record = FindTag(tag);
    if (!record)
        return Status::error(ISIS_TAG_NOT_FOUND);

    // Tested before the lock, so a side with detection on answers 1 even when the tag is locked.
    // Neither of these two answers looks at the item.
    if (isSingleWindowCount(tag))
        out = 1;
    else if (IsTagLocked(tag))
        out = selectedValue(*record).current;
    else if (isDepth(tag))
        return depthChoice(tag, item, out);
    else
        return record->kind == TagKind::Range ? rangeChoice(*record, item, out) : listChoice(*record, item, out);
    return Status();
}

Status TagModel::ChoiceGetAscii(Tag tag, Item item, std::string& out) const {
    int32_t index = 0;
    // For a text list the number from ChoiceGetLong is an index, which textOf turns into the text.
    // A Status that tests true is a refusal, hence the negation.
    return !ChoiceGetLong(tag, item, index) ? textOf(tag, index, out) : Status::error(ISIS_TAG_NOT_FOUND);
}

Status TagModel::ChoiceGetAsciiLength(Tag tag, Item item, uint16_t& out) const {
    std::string choice;
    const Status status = ChoiceGetAscii(tag, item, choice);
    // The extra 1 makes room for the terminating zero.
    if (!status)
        out = static_cast<uint16_t>(choice.size() + 1);
    return status;
}

Status TagModel::ChoiceGetFlags(Tag tag, int32_t& out) const {
    const TagRecord* record = FindTag(tag);
    if (!record)
        return Status::error(ISIS_TAG_NOT_FOUND);
    out = record->kind == TagKind::Range ? CHOICE_FLAG_RANGE : CHOICE_FLAG_LIST;
    return Status();
}

// The highest width and length shrink with the selected position, so that the area stays on the
// page: a maximum of 2550 and an x position of 300 leave 2250. Items from 0 up count in steps from
// the minimum, so with a minimum of 100 and a step of 50, item 2 is 200.
Status TagModel::rangeChoice(const TagRecord& record, Item item, int32_t& out) const {
    const TagValue& value = selectedValue(record);
    if (item == ITEM_LOW)
        out = value.minimum;
    else if (item == ITEM_STEP)
        out = value.step;
    else if (item == ITEM_HIGH && record.number == TAG_IMAGEWIDTH)
        out = value.maximum - selected(TAG_XPOSITION);
    else if (item == ITEM_HIGH && record.number == TAG_IMAGELENGTH)
        out = value.maximum - selected(TAG_YPOSITION);
    else if (item == ITEM_HIGH)
        out = value.maximum;
    else if (item >= 0 && item < choiceCountOf(record.kind, value))
        out = value.minimum + item * value.step;
    else
        return Status::error(ISIS_TAG_NOT_FOUND);
    return Status();
}

Status TagModel::listChoice(const TagRecord& record, Item item, int32_t& out) const {
    const TagValue& value = selectedValue(record);

    // A counter is listed with its one value, but has the bounds of a range.
    if (isOneOf(record.number, COUNTER_TAGS) && item < 0 && item >= ITEM_STEP) {
        // Covers the low, high and step items; numbered items go on to the list below.
        out = item == ITEM_LOW ? 0 : item == ITEM_HIGH ? std::numeric_limits<int32_t>::max() : 1;
        return Status();
    }

    const int64_t count = choiceCountOf(record.kind, value);
    // The low and high items become the first and last index. A step item stays negative and is
    // refused, as a list has no step.
    const int64_t index = item == ITEM_LOW ? 0 : item == ITEM_HIGH ? count - 1 : item;
    if (index < 0 || index >= count)
        return Status::error(ISIS_TAG_NOT_FOUND);

    // Texts are answered by their index. TAG_YRESOLUTION follows the selected x resolution
    // whatever its own list holds, so the two stay equal.
    if (record.kind == TagKind::TextList)
        out = static_cast<int32_t>(index);
    else if (record.number == TAG_YRESOLUTION)
        out = selected(TAG_XRESOLUTION);
    else
        out = value.choices.empty() ? value.current : value.choices[static_cast<size_t>(index)];
    return Status();
}

// A window can only take a stream that the windows before it have left over.
int TagModel::depthChoiceCount(Tag tag) const {
    const int32_t window = (*this)(TAG_WINDOW);
    const size_t side = WindowTable::sideOf(window);
    const size_t position = WindowTable::positionOf(window);
    const size_t first = windows.kindAt(side, 0);

    // The first window may choose freely, except that a colour window has only 8 bits. In the
    // second, a bitonal first window rules out 1 bit, and a colour first window rules out 3
    // samples. After a gray first window, a bitonal second window has two choices for both tags.
    // The third window has one choice.
    bool both = position == 0;
    if (tag == TAG_BITSPERSAMPLE)
        both = windows.kindAt(side, position) != COLOR && (both || (position == 1 && first != BITONAL));
    else if (position == 1)
        both = (*this)(TAG_DETECTPAGETYPE, side) ? first == BITONAL : first != COLOR;
    return both ? 2 : 1;
}

Status TagModel::depthChoice(Tag tag, Item item, int32_t& out) const {
    constexpr size_t LOW = 0;  // 1 bit, or 1 sample
    constexpr size_t HIGH = 1; // 8 bits, or 3 samples
    size_t index = item == ITEM_LOW ? LOW : item == ITEM_HIGH ? HIGH : static_cast<size_t>(item);
    // The cast turns a negative item, such as the step, into a huge index, so this one test
    // refuses both ends.
    if (index > HIGH)
        return Status::value(ISIS_TAG_NOT_FOUND); // positive, unlike every other refusal

    const int32_t window = (*this)(TAG_WINDOW);
    const size_t side = WindowTable::sideOf(window);
    const size_t position = WindowTable::positionOf(window);
    const size_t first = windows.kindAt(side, 0);
    const bool isColor = windows.kindAt(side, position) == COLOR;

    // Where one value is left, the requested item is overridden. The third window takes its answer
    // from its stream alone. After a bitonal first window the second can only hold gray or colour,
    // both with 8 bits; after a colour first window it has 1 sample.
    if (position == 2)
        index = isColor ? HIGH : LOW;
    else if (tag == TAG_BITSPERSAMPLE && (isColor || (position == 1 && first == BITONAL)))
        index = HIGH;
    else if (tag == TAG_SAMPLESPERPIXEL && position == 1 && first == COLOR)
        index = LOW;
    out = at(tag).choices[index];
    return Status();
}

} // namespace kestra::isis
