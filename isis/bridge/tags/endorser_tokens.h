// ISIS has tags for an endorser's orientation and for the digits of its counters. The scanner has tokens for them in
// the annotation text: "%USD%No %NMC6%%CNT2%" prints the second counter with six digits, upside down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestra::isis {

// The slots that the setting EndorserMapping names, each once and in its order; there may be none. 0 and 1 are the
// front and back imprinter, 2 and 3 the front and back Bates stamp.
std::vector<int> ParseEndorserMapping(std::string_view setting);

// Reads the digits that the text gives to `counter`, 0 to 3, and with `remove` takes their tokens out. `digits` stays
// as it is when the text gives none.
void RemoveCounterDigits(std::string& text, int counter, int32_t& digits, bool remove);

// Gives these digits to every use of `counter`, in place of those it had. 0 leaves it without any.
void InsertCounterDigits(std::string& text, int counter, int32_t digits);

// The value of TAG_ENDORSER_ORIENTATION that the text's leading token stands for. `remove` takes the token out.
int32_t DetectOrientationToken(std::string& text, bool remove);

// Replaces the leading orientation token. The normal orientation needs none.
void InsertOrientationToken(std::string& text, int32_t orientation);

} // namespace kestra::isis
