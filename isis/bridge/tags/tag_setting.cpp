// What happens when the host sets a tag.
#include "isis/bridge/tags/tag_model.h"

#include "isis/bridge/tags/page_area.h"
#include "platform/text.h"

#include <utility>

namespace kestra::isis {
namespace {

// Values of TAG_BRIGHTNESS that stand for a setting.
constexpr int32_t BRIGHTNESS_DARK = -2;
constexpr int32_t BRIGHTNESS_NORMAL = -1;
constexpr int32_t BRIGHTNESS_LIGHT = 0;

constexpr size_t MAX_PARAMS_LENGTH = 64;

// Colour detection cannot be switched through a side's third window.
constexpr int32_t LAST_DETECTING_WINDOW = 2;

constexpr std::array PAGE_AREA_SOURCES = {TAG_SCANORIENTATION, TAG_DATAORIENTATION, TAG_XRESOLUTION, TAG_YRESOLUTION,
                                          TAG_PAGESIZE};

// The second tag takes every value that the first is given.
constexpr std::pair<Tag, Tag> FOLLOWERS[] = {
    {TAG_XRESOLUTION, TAG_YRESOLUTION},
    {TAG_AUTODESKEW, TAG_DETECTPAGESIZE},
    {TAG_DETECTPAGESIZE, TAG_AUTODESKEW},
};

int32_t brightnessOf(int32_t value, const Settings& settings) {
    switch (value) {
    case BRIGHTNESS_DARK:
        return settings.brightnessDark;
    case BRIGHTNESS_NORMAL:
        return settings.brightnessNorm;
    case BRIGHTNESS_LIGHT:
        return settings.brightnessLight;
    default:
        return value;
    }
}

bool offers(const TagValue& list, int32_t value) {
    return std::ranges::find(list.choices, value) != list.choices.end();
}

bool isInRange(const TagValue& range, int32_t value) {
    return value >= range.minimum && value <= range.maximum;
}

} // namespace

Status TagModel::checkSetting(Tag tag, Item item, int32_t value) const {
    const TagRecord* record = FindTag(tag);
    if (!record || IsTagLocked(tag) || item > 0)
        return Status::error(ISIS_TAG_NOT_FOUND);

    bool usable = true;
    if (record->kind == TagKind::TextList)
        usable = value >= 0 && value < std::ssize(at(tag).texts);
    else if (record->kind == TagKind::RationalList)
        usable = offers(at(TAG_XRESOLUTION), value); // a host may set Y before X
    else if (isOneOf(tag, {TAG_ENDORSER_INDEX, TAG_ENDORSER_COUNTER_INDEX}))
        usable = offers(at(tag), value);
    else if (isOneOf(tag, WINDOW_COUNT_TAGS))
        usable = isInRange(at(tag), value);
    return usable ? Status() : Status::error(ISIS_BAD_PARAMETER);
}

Status TagModel::SetTagLong(Tag tag, Item item, int32_t value) {
    if (const Status status = checkSetting(tag, item, value))
        return status;

    const TagRecord& record = *FindTag(tag);
    const int32_t window = (*this)(TAG_WINDOW);
    if (record.scope == TagScope::Counter)
        counterChanged[counterIndex()] = true;

    if (tag == TAG_ENDORSER_COUNTERDIGITS) {
        counterDigits[endorserSlot()][counterIndex()] = value;
    } else if (tag == TAG_DETECTPAGETYPE) {
        setDetection(value);
    } else if (tag == TAG_BITSPERSAMPLE || tag == TAG_SAMPLESPERPIXEL) {
        setDepth(tag, window, value);
        if (window == 0)
            setDepth(tag, WindowTable::windowAt(BACK_SIDE, 0), value);
    } else if (tag != TAG_SCANAHEAD_MAXPAGES || value >= 0) {
        if (setInScope(record, value) && isOneOf(tag, PAGE_AREA_SOURCES))
            RecomputePageArea(*this);
    }
    return Status();
}

// Sets the selected value and those that go with it. Tells whether any has changed.
bool TagModel::setInScope(const TagRecord& record, int32_t value) {
    const size_t own = SubRecordIndex(record);
    const bool allWindows = (*this)(TAG_WINDOW) == 0;
    bool changed = false;
    for (size_t index = 0; index < STREAM_COUNT; ++index) {
        if (index == own || (record.scope == TagScope::Stream && index == own + STREAMS_PER_SIDE) ||
            (allWindows && record.scope == TagScope::Side && index == BACK_SIDE) ||
            (allWindows && record.scope == TagScope::Window))
            changed |= SetTagValue(record.number, index, value);
    }
    return changed;
}

bool TagModel::SetTagValue(Tag tag, size_t index, int32_t value) {
    if (isOneOf(tag, {TAG_XPOSITION, TAG_YPOSITION, TAG_IMAGEWIDTH, TAG_IMAGELENGTH}))
        return setArea(tag, index, value);

    if (tag == TAG_BRIGHTNESS)
        value = brightnessOf(value, settings());
    for (const auto& [leader, follower] : FOLLOWERS) {
        if (tag == leader)
            (*this)(follower, index) = value;
    }
    return std::exchange((*this)(tag, index), value) != value;
}

// Position and size share the page: the one that is not being set gives way.
bool TagModel::setArea(Tag tag, size_t stream, int32_t value) {
    TagValue& target = at(tag, stream);
    if (!settings().enableSnipping || !isInRange(target, value) || target.current == value)
        return false;
    target.current = value;

    const bool across = tag == TAG_XPOSITION || tag == TAG_IMAGEWIDTH;
    TagValue& position = at(across ? TAG_XPOSITION : TAG_YPOSITION, stream);
    TagValue& size = at(across ? TAG_IMAGEWIDTH : TAG_IMAGELENGTH, stream);
    TagValue& partner = &target == &position ? size : position;
    partner.current = std::min(partner.current, size.maximum - value);
    return true;
}

void TagModel::setDetection(int32_t value) {
    const int32_t window = (*this)(TAG_WINDOW);
    if (window < -LAST_DETECTING_WINDOW || window > LAST_DETECTING_WINDOW)
        return;
    for (const size_t side : SIDES) {
        if ((window == 0 || side == WindowTable::sideOf(window)) && SetTagValue(TAG_DETECTPAGETYPE, side, value))
            AdjustWindowsForDetection(side);
    }
}

// A stream's depth is fixed, so the window gets the stream that has the depth.
void TagModel::setDepth(Tag tag, int32_t window, int32_t value) {
    const size_t stream = windows.StreamOfWindow(window);
    if ((*this)(tag, stream) == value)
        return;

    const size_t special = tag == TAG_BITSPERSAMPLE ? BITONAL : COLOR;
    windows.SwapStreamIntoWindow(sideOfStream(stream), WindowTable::positionOf(window),
                                 (*this)(tag, special) == value ? special : GRAY);
}

void TagModel::AdjustWindowsForDetection(size_t side) {
    if (!(*this)(TAG_DETECTPAGETYPE, side))
        return;
    (*this)(WINDOW_COUNT_TAGS[side]) = 1;
    if (side == FRONT_SIDE)
        windows.copyFrontToBack();
}

Status TagModel::setEndorserText(std::string_view given) {
    if (IsTagLocked(TAG_ENDORSER_STRING))
        return Status::error(ISIS_TAG_NOT_FOUND);

    // A host that writes back what it was told of a longer text does not cut it.
    const size_t slot = endorserSlot();
    std::string& stored = text(TAG_ENDORSER_STRING, slot);
    given = given.substr(0, MAX_ENDORSER_LENGTH);
    if (settings().endorserMode < ENDORSER_MODE_KEEPS_TEXT && given != stored.substr(0, MAX_ENDORSER_LENGTH))
        stored = given;

    if (settings().endorserMode < ENDORSER_MODE_KEEPS_PLACEMENT) {
        (*this)(TAG_ENDORSER_PRINTTYPE, slot) = !given.empty();
        m_context.log("Force EndorserOnOff[%zu] %d", slot, !given.empty());
    }
    return Status();
}

Status TagModel::findChoice(Tag tag, std::string_view wanted, int32_t& out) const {
    if (!FindTag(tag))
        return Status::error(ISIS_TAG_NOT_FOUND);
    const std::vector<std::string>& texts = at(tag).texts;
    const auto choice = std::ranges::find(texts, wanted);
    if (choice == texts.end())
        return Status::error(ISIS_TAG_NOT_FOUND);
    out = static_cast<int32_t>(choice - texts.begin());
    return Status();
}

void TagModel::ResetTagToDefault(Tag tag) {
    bool movesPageArea = false;
    for (TagRecord& record : m_records) {
        if ((tag != TAG_ALLTAGS && tag != record.number) || IsTagLocked(record.number))
            continue;
        for (TagValue& value : record.values)
            value.current = value.defaultValue;
        if (record.number == TAG_ENDORSER_COUNTERDIGITS) {
            for (auto& digits : counterDigits)
                digits.fill(record.values.front().defaultValue);
        }
        movesPageArea |= isOneOf(record.number, PAGE_AREA_SOURCES);
    }
    if (movesPageArea)
        RecomputePageArea(*this);
}

void TagModel::ClampTagValue(Tag tag) {
    for (size_t index = 0; index < STREAM_COUNT; ++index) {
        TagValue& value = at(tag, index);
        value.current = std::max(value.minimum, std::min(value.current, value.maximum));
    }
}

void TagModel::SendParams(std::string_view given) {
    std::vector<std::string> parts(1);
    for (const char character : given.substr(0, MAX_PARAMS_LENGTH)) {
        if (character == '.' && parts.size() <= COUNTER_COUNT)
            parts.emplace_back();
        else
            parts.back() += character;
    }

    if (parts.size() > 1) {
        text(TAG_LASTPAGE_IA_FIXED) = parts.front().substr(0, MAX_FIXED_TEXT_LENGTH);
        parts.erase(parts.begin());
    }
    for (size_t counter = 0; counter < parts.size(); ++counter) {
        const std::string& start = parts[parts.size() - 1 - counter];
        if (start.empty())
            continue;
        (*this)(TAG_ENDORSER_INCSTART, counter) = platform::leadingInteger(start);
        counterChanged[counter] = true;
    }
}

} // namespace kestra::isis
