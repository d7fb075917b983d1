/*
 * Rewrites imprinter texts from two older notations into the current tokens, in place. The two
 * public functions differ just in their table and in the name that they log. Both pass through
 * convert, which logs the text before and after, and replaceTokens, which does the work. Text that
 * matches no old token comes through unchanged.
 */
#include "TW_DS/text/endorser.h"

#include "TW_DS/log.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace kestra::twain {
namespace {

// No old token is the beginning of another.
struct Token {
    // Must not be empty: an empty text would match everywhere, and the pass would not move on.
    std::string_view old;
    std::string_view current;
};

// clang-format off
constexpr Token Z14_Z15_TOKENS[] = {
    {"%1S", "%PT1%"}, {"%2S", "%PT2%"}, {"%3S", "%PT3%"}, {"%4S", "%PT4%"}, {"%5S", "%PT5%"},
    {"%1W", "%CD01%"}, {"%2W", "%CD02%"}, {"%3W", "%CD03%"}, {"%4W", "%CD04%"}, {"%5W", "%CD05%"},
    {"%6W", "%CD05%"}, {"%7W", "%CD05%"}, {"%8W", "%CD05%"}, {"%9W", "%CD05%"}, {"%10W", "%CD05%"},
    {"%1L", "%LSON%"}, {"%2L", "%LSOFF%"},
    // A counter keeps its width only if it was filled with zeros.
    {"%01u", "%CNT1%"},
    {"%02u", "%NMC2%%CNT1%"}, {"%03u", "%NMC3%%CNT1%"}, {"%04u", "%NMC4%%CNT1%"},
    {"%05u", "%NMC5%%CNT1%"}, {"%06u", "%NMC6%%CNT1%"}, {"%07u", "%NMC7%%CNT1%"},
    {"%08u", "%NMC8%%CNT1%"}, {"%09u", "%NMC9%%CNT1%"}, {"%010u", "%NMC10%%CNT1%"},
    {"%u", "%CNT1%"},
    {"%1u", "%CNT1%"}, {"%2u", "%CNT1%"}, {"%3u", "%CNT1%"}, {"%4u", "%CNT1%"}, {"%5u", "%CNT1%"},
    {"%6u", "%CNT1%"}, {"%7u", "%CNT1%"}, {"%8u", "%CNT1%"}, {"%9u", "%CNT1%"}, {"%10u", "%CNT1%"},
    {"%0D", "%DATE1%"}, {"%1D", "%DATE2%"}, {"%2D", "%DATE3%"}, {"%3D", "%DATE4%"},
    {"%4D", "%DOY%"}, {"%5D", "%CC%"}, {"%6D", "%YY%"}, {"%7D", "%MM%"}, {"%8D", "%MONTH%"}, {"%9D", "%DD%"},
    {"%0T", "%TIME1%"}, {"%1T", "%TIME2%"}, {"%2T", "%TIME4%"}, {"%3T", "%TIME5%"},
};

// The macro keeps the escape character in a literal of its own. Written as "\x1B300", the digits
// would be read as part of the hexadecimal number.
#define ESC "\x1B"
// Several old codes lead to one new token, such as 405 to 410, so a converted text cannot be
// turned back.
constexpr Token Z16_TOKENS[] = {
    {ESC "300", "%BCS%"}, {ESC "310", "%BC25%"},
    {ESC "390", "%LSON%"}, {ESC "391", "%LSOFF%"}, {ESC "392", "%USD%"},
    {ESC "400", "%CD00%"}, {ESC "401", "%CD01%"}, {ESC "402", "%CD02%"},
    {ESC "403", "%CD03%"}, {ESC "404", "%CD04%"}, {ESC "405", "%CD05%"},
    {ESC "406", "%CD05%"}, {ESC "407", "%CD05%"}, {ESC "408", "%CD05%"}, {ESC "409", "%CD05%"}, {ESC "410", "%CD05%"},
    {ESC "451", "%PT1%"}, {ESC "452", "%PT2%"}, {ESC "453", "%PT3%"}, {ESC "454", "%PT4%"}, {ESC "455", "%PT5%"},
    {ESC "550", "%SID%"}, {ESC "551", "%NMC10%%SID%"},
    {ESC "600", "%DATE1%"}, {ESC "601", "%DATE2%"}, {ESC "602", "%DATE3%"}, {ESC "603", "%DATE4%"},
    {ESC "604", "%TIME1%"}, {ESC "605", "%TIME2%"}, {ESC "606", "%TIME4%"},
    {ESC "607", "%TIME5%"}, {ESC "608", "%TIME7%"}, {ESC "609", "%TIME8%"},
    {ESC "610", "%DOY%"}, {ESC "611", "%CC%"}, {ESC "612", "%YY%"},
    {ESC "613", "%MM%"}, {ESC "614", "%MONTH%"}, {ESC "615", "%DD%"},
    {ESC "700", "%CD_%"}, {ESC "701", "%_CD%"}, {ESC "702", "%CD25%"}, {ESC "703", "Modulo7 n.a.!"},
    {ESC "800", "%CNT1%"},
    {ESC "802", "%NMC2%%CNT1%"}, {ESC "803", "%NMC3%%CNT1%"}, {ESC "804", "%NMC4%%CNT1%"},
    {ESC "805", "%NMC5%%CNT1%"}, {ESC "806", "%NMC6%%CNT1%"}, {ESC "807", "%NMC7%%CNT1%"},
    {ESC "808", "%NMC8%%CNT1%"}, {ESC "809", "%NMC9%%CNT1%"}, {ESC "810", "%NMC10%%CNT1%"},
};
#undef ESC
// clang-format on

// One pass from left to right, so that the percent sign that closes a new token cannot begin an old one.
std::string replaceTokens(std::string_view text, std::span<const Token> tokens) {
    std::string result;
    // Example: "%1S5D" becomes "%PT1%5D". Replacing token by token over the whole text would then
    // find "%5D" in that result and spoil it.
    while (!text.empty()) {
        // At most one token can match here, so the order of the table does not matter.
        const auto token = std::ranges::find_if(tokens, [&](const Token& each) { return text.starts_with(each.old); });
        const bool found = token != tokens.end();
        result += found ? token->current : text.substr(0, 1);
        // At least one character is removed in each round, so the loop ends. An unknown token
        // loses its percent sign to the result first, and its other characters follow one by one.
        text.remove_prefix(found ? token->old.size() : 1);
    }
    return result;
}

void convert(std::string& text, std::span<const Token> tokens, std::string_view name) {
    logInfo(name, " from: \"", text, '"');
    // The result is built in a string of its own and assigned afterwards, because the pass reads
    // from a view of the old text.
    text = replaceTokens(text, tokens);
    logInfo(name, " to:   \"", text, '"');
}

} // namespace

// For printf-like tokens. "%05u" becomes "%NMC5%%CNT1%", while "%5u" becomes plain "%CNT1%".
void convertfromZ14Z15(std::string& text) {
    convert(text, Z14_Z15_TOKENS, "convertfromZ14Z15");
}

// For tokens that begin with the escape character. Escape and "805" become "%NMC5%%CNT1%".
void convertfromZ16(std::string& text) {
    convert(text, Z16_TOKENS, "convertfromZ16");
}

} // namespace kestra::twain
