/*
 * Checks the conversion between an annotation text with embedded tokens and the separate tag
 * values for orientation and counter digits, in both directions, and the parsing of a slot
 * mapping. Each test walks a table of inputs and expected results, and needs neither driver nor
 * scanner. The conversions edit the text in place: counter digits are handled first, one counter
 * at a time, and the orientation token last.
 */
#include "isis/bridge/tags/endorser_tokens.h"

#include <gtest/gtest.h>

#include <array>

namespace kestra::isis {
namespace {

using Digits = std::array<int32_t, 4>;

TEST(EndorserTokens, MapNamesToSlots) {
    // Slots keep the order in which they are named, and unknown names add nothing. In the row
    // x,y,z,3,2 only slot 3 results: the 2 in fifth place is not taken.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"BATESF;FRONT", {2, 0}}, {" stampBack ,\tEndorser imprinter,bsf", {3, 1, 0, 2}},
        {"1,BACK,,EF", {1, 0}},   {"x,y,z,3,2", {3}},
        {"BATES,top", {}},        {"", {}},
    };
    for (const auto& [setting, slots] : cases)
        EXPECT_EQ(ParseEndorserMapping(setting), slots) << setting;
}

TEST(EndorserTokens, BecomeTagValues) {
    // Marks a digit count that was not written. It differs from 0, which a %NMC% without a number
    // does write.
    constexpr int32_t KEPT = 9;
    const struct {
        std::string annotation;
        std::string text;
        int32_t orientation;
        Digits digits;
    } cases[] = {
        {"%USD%No %NMC6%%CNT2%", "No %CNT2%", 3, {KEPT, 6, KEPT, KEPT}},
        {"%LSON%%NMC10%%CNT1%%CNT4%-%NMC2%%CNT1%", "%CNT1%%CNT4%-%CNT1%", 2, {2, KEPT, KEPT, KEPT}},
        {"%LSOFF%%USD%%NMC%%CNT3%", "%USD%%CNT3%", 1, {KEPT, KEPT, 0, KEPT}},
        {"a%USD% %NMC4% %CNT1% 5%%CNT2% %NMC3%CNT3%",
         "a%USD% %NMC4% %CNT1% 5%%CNT2% %NMC3%CNT3%",
         1,
         {KEPT, KEPT, KEPT, KEPT}},
        {"%%CNT1%", "%%CNT1%", 1, {KEPT, KEPT, KEPT, KEPT}},
    };
    for (const auto& row : cases) {
        // Without removal the same values must be found, but the text has to stay exactly as it
        // was.
        for (const bool remove : {false, true}) {
            SCOPED_TRACE(row.annotation);
            std::string text = row.annotation;
            Digits digits = {KEPT, KEPT, KEPT, KEPT};
            // A digit token counts only directly before its counter, so %NMC4% followed by a space
            // changes nothing. With two tokens for counter 1, first 10 and then 2, the last one
            // wins.
            for (int counter = 0; int32_t & ofCounter : digits)
                RemoveCounterDigits(text, counter++, ofCounter, remove);
            // Only a token at the very start counts: a%USD% gives 1, the value for no token.
            EXPECT_EQ(DetectOrientationToken(text, remove), row.orientation);
            EXPECT_EQ(digits, row.digits);
            EXPECT_EQ(text, remove ? row.text : row.annotation);
        }
    }
}

TEST(EndorserTokens, ComeFromTagValues) {
    const struct {
        std::string text;
        int32_t orientation;
        Digits digits;
        std::string annotation;
    } cases[] = {
        {"No %CNT2%", 3, {4, 6, 0, 0}, "%USD%No %NMC6%%CNT2%"},
        {"%USD%%NMC3%%CNT1%%CNT1%%CNT4%", 2, {10, 0, 0, 2}, "%LSON%%NMC10%%CNT1%%NMC10%%CNT1%%NMC2%%CNT4%"},
        {"%LSON%%NMC3%%CNT3%", 1, {}, "%CNT3%"},
        {"%LSOFF%x", 7, {}, "x"},
    };
    for (const auto& row : cases) {
        std::string text = row.text;
        // A count replaces the digit token that the text already has and goes before each
        // occurrence of its counter: 10 turns %NMC3%%CNT1%%CNT1% into %NMC10%%CNT1%%NMC10%%CNT1%.
        // A count of 0 removes the old token and adds none.
        for (int counter = 0; const int32_t ofCounter : row.digits)
            InsertCounterDigits(text, counter++, ofCounter);
        // An orientation token already in the text is dropped first. Values without a token, here
        // 1 and 7, leave none behind.
        InsertOrientationToken(text, row.orientation);
        EXPECT_EQ(text, row.annotation);
    }
}

} // namespace
} // namespace kestra::isis
