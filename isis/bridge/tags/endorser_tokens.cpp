/*
 * Reads the slot names of the endorser setting and edits the tokens inside an annotation text.
 * Reading, removing and inserting counter digits all go through replaceDigitsTokens, which finds
 * each use of a counter and lets a callback decide what stands before it. The orientation token is
 * simpler, as it counts only at the very start of the text.
 */
#include "isis/bridge/tags/endorser_tokens.h"

#include "platform/text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kestra::isis {
namespace {

// For each slot, how its name may begin.
constexpr std::array<std::array<std::string_view, 5>, 4> SLOT_NAMES = {{
    {"0", "EF", "FRONT", "IMPR"},
    {"1", "EB", "BACK", "ENDO"},
    {"2", "BF", "BSF", "BATESF", "STAMPF"},
    {"3", "BB", "BSB", "BATESB", "STAMPB"},
}};
constexpr std::string_view NAME_SEPARATORS = ",; \t";

// The number and a closing percent sign follow, as in "%NMC6%".
constexpr std::string_view DIGITS_TOKEN_START = "%NMC";

constexpr int32_t NORMAL_ORIENTATION = 1;

struct OrientationToken {
    std::string_view text;
    int32_t orientation;
};
constexpr OrientationToken ORIENTATION_TOKENS[] = {{"%LSOFF%", NORMAL_ORIENTATION}, {"%LSON%", 2}, {"%USD%", 3}};

// Only the beginning has to match, in any case, so "FrontSide" is slot 0. The first two rows of
// the table leave their fifth place empty, and an empty start would match every name, hence the
// check.
std::optional<int> EndorserSlotOf(std::string_view name) {
    const auto begins = [&](std::string_view start) {
        return !start.empty() && platform::equalsIgnoringCase(name.substr(0, start.size()), start);
    };
    for (size_t slot = 0; slot < SLOT_NAMES.size(); ++slot) {
        if (std::ranges::any_of(SLOT_NAMES[slot], begins))
            return static_cast<int>(slot);
    }
    return std::nullopt;
}

// Takes the next name off the front of `rest`. It is empty at the end.
std::string_view NextMappingToken(std::string_view& rest) {
    // With nothing but separators left the search finds no position, and the minimum then drops
    // the whole rest.
    rest.remove_prefix(std::min(rest.find_first_not_of(NAME_SEPARATORS), rest.size()));
    const std::string_view name = rest.substr(0, rest.find_first_of(NAME_SEPARATORS));
    rest.remove_prefix(name.size());
    return name;
}

// The digits token that the text ends with, or the empty text.
std::string_view trailingDigitsToken(std::string_view text) {
    if (!text.ends_with('%'))
        return {};
    // Looks for the opening percent sign before the closing one: "No %NMC6%" yields "%NMC6%",
    // while "%USD%" has another start and yields nothing.
    const size_t start = text.substr(0, text.size() - 1).rfind('%');
    return start != text.npos && text.substr(start).starts_with(DIGITS_TOKEN_START) ? text.substr(start) : "";
}

// Before each use of the counter, puts what `replace` makes of the digits token there, which may be the empty text.
template <class Replace>
void replaceDigitsTokens(std::string& text, int counter, Replace replace) {
    const std::string counterToken = platform::formatText("%%CNT%d%%", counter + 1);
    std::string edited;
    std::string_view rest = text;
    for (size_t use; (use = rest.find(counterToken)) != rest.npos; rest.remove_prefix(use + counterToken.size())) {
        // For "No %NMC6%%CNT2%" and counter 1, `use` is 9 and the token found is "%NMC6%", so "No
        // " is kept and the replacement goes before "%CNT2%".
        const std::string_view digitsToken = trailingDigitsToken(rest.substr(0, use));
        edited.append(rest.substr(0, use - digitsToken.size())).append(replace(digitsToken)).append(counterToken);
    }
    // `rest` still looks into `text`, so `text` may change only now, after the remainder has been
    // copied.
    text = edited.append(rest);
}

} // namespace

std::vector<int> ParseEndorserMapping(std::string_view setting) {
    std::vector<int> slots;
    // Reads four names at most, and unknown or repeated ones count among them. Past the end the
    // name is empty and gives no slot.
    for (size_t names = 0; names < SLOT_NAMES.size(); ++names) {
        const auto slot = EndorserSlotOf(NextMappingToken(setting));
        if (slot && std::ranges::find(slots, *slot) == slots.end())
            slots.push_back(*slot);
    }
    return slots;
}

void RemoveCounterDigits(std::string& text, int counter, int32_t& digits, bool remove) {
    replaceDigitsTokens(text, counter, [&](std::string_view token) {
        // If several uses of the counter carry digits, the last one decides.
        if (!token.empty())
            digits = platform::leadingInteger(std::string(token.substr(DIGITS_TOKEN_START.size())));
        return remove ? "" : token;
    });
}

void InsertCounterDigits(std::string& text, int counter, int32_t digits) {
    // 6 becomes "%NMC6%". For 0 or less the token is empty, which removes any that is there.
    const std::string token = digits > 0 ? std::string(DIGITS_TOKEN_START) + std::to_string(digits) + '%' : "";
    replaceDigitsTokens(text, counter, [&](std::string_view) { return std::string_view(token); });
}

int32_t DetectOrientationToken(std::string& text, bool remove) {
    for (const OrientationToken& token : ORIENTATION_TOKENS) {
        if (text.starts_with(token.text)) {
            text.erase(0, remove ? token.text.size() : 0);
            return token.orientation;
        }
    }
    return NORMAL_ORIENTATION;
}

void InsertOrientationToken(std::string& text, int32_t orientation) {
    // The old token goes first, so that two never stand in a row: "%LSON%No" with 3 becomes
    // "%USD%No". A value that the table lacks adds no token.
    DetectOrientationToken(text, true);
    const auto token = std::ranges::find(ORIENTATION_TOKENS, orientation, &OrientationToken::orientation);
    if (token != std::end(ORIENTATION_TOKENS) && orientation != NORMAL_ORIENTATION)
        text.insert(0, token->text);
}

} // namespace kestra::isis
