/*
 * Copies the endorser settings between the host's tags and the profile. endorserDefaults has to
 * run first, because it fills tags.endorserMap, which the other functions walk to find the
 * annotations they handle. On the way to the tags a text can give up its tokens to tags of their
 * own, and on the way back they are put in again; EndorserMode decides how far either direction
 * goes. Counters are not tied to a slot and are handled apart from the map.
 */
#include "isis/bridge/tags/endorser_mapping.h"

#include "isis/bridge/tags/endorser_tokens.h"
#include "isis/bridge/tags/tag_model.h"
#include "profile/profile_data.h"

#include <limits>
#include <numeric>
#include <tuple>

namespace kestra::isis {
namespace {

// TAG_ENDORSER_YOFFSET is in millimetres.
constexpr int64_t TENTHS = 10;

// References to the switch, the text and the vertical offset of a slot's annotation.
auto annotationOf(auto& profile, size_t slot) {
    // The slots run through the imprinters first and then the stamps, so slot 3 is the back side
    // of `bates`. The result refers into `profile`, which must outlive it.
    auto& imprint = profile.annotations.sides[slot % SIDE_COUNT];
    auto& stamp = profile.annotations.bates[slot % SIDE_COUNT];
    return slot < SIDE_COUNT ? std::tie(imprint.isOnDefault, imprint.text, imprint.margin)
                             : std::tie(stamp.isOnDefault, stamp.text, stamp.verti);
}

bool AnnotationOn(const ProfileData& profile, size_t slot) {
    return std::get<0>(annotationOf(profile, slot));
}

void CountersToTags(TagModel& tags, const ProfileData& profile, const Context& context,
                    const std::array<bool, COUNTER_COUNT>& except = {}) {
    for (size_t counter = 0; counter < COUNTER_COUNT; ++counter) {
        if (except[counter])
            continue;
        // In emulator mode the tag runs one ahead of the profile, so 41 appears as 42. The sum is
        // unsigned, so that the largest value wraps round.
        const auto value = static_cast<uint32_t>(profile.counter[counter].value);
        tags(TAG_ENDORSER_INCSTART, counter) = static_cast<int32_t>(value + (context.state.emulatorMode ? 1 : 0));
        tags(TAG_ENDORSER_INCSTEP, counter) = profile.counter[counter].incrValue;
    }
}

void AnnotationsToTags(TagModel& tags, const ProfileData& sent, const ProfileData& profile) {
    for (const size_t slot : tags.endorserMap) {
        int32_t& on = tags(TAG_ENDORSER_PRINTTYPE, slot);
        // A tag that still agrees with what was sent has not been switched by the host, and takes
        // the scanner's state. If `sent` was off and the host has since set 1, the two differ and
        // the 1 stays.
        if ((on > 0) == AnnotationOn(sent, slot))
            on = AnnotationOn(profile, slot);
    }
}

void readTokens(TagModel& tags, size_t slot, const Context& context) {
    std::string& text = tags.text(TAG_ENDORSER_STRING, slot);
    const std::string before = text;
    // Only mode 0 takes the tokens out of the tag's text. Other modes that get here fill the tags
    // and leave the text whole.
    const bool remove = context.settings.endorserMode == 0;
    for (size_t counter = 0; counter < COUNTER_COUNT; ++counter)
        RemoveCounterDigits(text, static_cast<int>(counter), tags.counterDigits[slot][counter], remove);
    tags(TAG_ENDORSER_ORIENTATION, slot) = DetectOrientationToken(text, remove);
    context.log("Remove_Token[%zu] %s -> %s", slot, before.c_str(), text.c_str());
}

void insertTokens(const TagModel& tags, size_t slot, std::string& text, const Context& context) {
    const std::string before = text;
    for (size_t counter = 0; counter < COUNTER_COUNT; ++counter)
        InsertCounterDigits(text, static_cast<int>(counter), tags.counterDigits[slot][counter]);
    InsertOrientationToken(text, tags(TAG_ENDORSER_ORIENTATION, slot));
    context.log("Insert_Token[%zu] %s -> %s", slot, before.c_str(), text.c_str());
}

} // namespace

void endorserDefaults(TagModel& tags, const Context& context) {
    if (context.settings.endorserMode >= ENDORSER_MODE_KEEPS_TOKENS) {
        for (const Tag tag : {TAG_ENDORSER_COUNTERDIGITS, TAG_ENDORSER_ORIENTATION})
            tags.at(tag) = {.choices = {0}};
    }

    const std::vector<int> slots = ParseEndorserMapping(context.settings.endorserMapping);
    std::string listed;
    for (const int slot : slots)
        listed += "," + std::to_string(slot);
    context.log("EndorserMapping[%zu] %s", slots.size(), listed.c_str());

    tags.endorserMap.assign(slots.begin(), slots.end());
    // Without a usable name in the setting, the two imprinters are mapped.
    if (slots.empty())
        tags.endorserMap = {FRONT_SIDE, BACK_SIDE};
    TagValue& index = tags.at(TAG_ENDORSER_INDEX);
    index.setBoth(0);
    // The choices are positions in the map, not slots: a map of {0, 2} offers 0 and 1.
    index.choices.resize(tags.endorserMap.size());
    std::iota(index.choices.begin(), index.choices.end(), 0);
}

void endorsersToTags(TagModel& tags, const ProfileData& profile, const Context& context) {
    for (const size_t slot : tags.endorserMap) {
        const auto [on, text, offset] = annotationOf(profile, slot);
        tags.text(TAG_ENDORSER_STRING, slot) = text;
        if (!text.empty() && context.settings.endorserMode < ENDORSER_MODE_KEEPS_TEXT)
            readTokens(tags, slot, context);
        // Rounds to the nearest millimetre, 47 tenths to 5 and 44 to 4. A negative offset counts
        // as 0.
        tags(TAG_ENDORSER_YOFFSET, slot) = static_cast<int32_t>((std::max(offset, 0) + TENTHS / 2) / TENTHS);
        tags(TAG_ENDORSER_PRINTTYPE, slot) = on;
    }
    CountersToTags(tags, profile, context);
}

void endorsersToProfile(const TagModel& tags, ProfileData& profile, const Context& context) {
    const int32_t mode = context.settings.endorserMode;
    for (const size_t slot : tags.endorserMap) {
        const auto [on, text, offset] = annotationOf(profile, slot);
        if (mode < ENDORSER_MODE_KEEPS_TEXT)
            text = tags.at(TAG_ENDORSER_STRING, slot).texts.front();
        // Matches the removal in readTokens. In the other modes the tokens are still in the text.
        if (mode == 0 && !text.empty())
            insertTokens(tags, slot, text, context);
        if (mode < ENDORSER_MODE_KEEPS_PLACEMENT) {
            // Multiplied in 64 bits, then cut to what an int holds, so 300000000 mm ends at the
            // largest int.
            offset = static_cast<int>(
                std::clamp<int64_t>(TENTHS * tags(TAG_ENDORSER_YOFFSET, slot), 0, std::numeric_limits<int>::max()));
            on = tags(TAG_ENDORSER_PRINTTYPE, slot) > 0;
        }
    }

    for (size_t counter = 0; counter < COUNTER_COUNT; ++counter) {
        // An unchanged counter must not be written back, since in emulator mode its tag is one
        // ahead and each round trip would raise it.
        if (mode < ENDORSER_MODE_KEEPS_COUNTERS && tags.counterChanged[counter]) {
            profile.counter[counter].value = tags(TAG_ENDORSER_INCSTART, counter);
            profile.counter[counter].incrValue = tags(TAG_ENDORSER_INCSTEP, counter);
            profile.counter[counter].mode = EnumCounterMode::NEXT;
        }
    }
}

void scanResultsToTags(TagModel& tags, const ProfileData& sent, const ProfileData& profile, const Context& context) {
    CountersToTags(tags, profile, context, tags.counterChanged);
    AnnotationsToTags(tags, sent, profile);
}

} // namespace kestra::isis
