#include "profile/codec.h"

#include "profile/assertion.h"

#include <charconv>

namespace kestra {
namespace {

constexpr char QUOTE = '"';
constexpr char ESCAPE = '\\';
constexpr std::string_view WORD_SEPARATORS = " \n\r\t\f";
constexpr std::string_view WHITE_SPACE = " \n\r\t\f\v";

std::string_view trimmed(std::string_view text, std::string_view characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

} // namespace

std::string toString(int value) {
    return std::to_string(value);
}

int parseInt(std::string_view text) {
    assertThat(!text.empty(), "value.size()");
    std::string_view number = trimmed(text, WHITE_SPACE);
    if (number.starts_with('+') && !number.starts_with("+-"))
        number.remove_prefix(1);

    int value = 0;
    const char* const end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    assertThat(error == std::errc{}, "s");
    assertThat(stop == end, "!s");
    return value;
}

std::string quote(std::string_view text) {
    std::string quoted(1, QUOTE);
    for (const char character : text) {
        if (character == QUOTE || character == ESCAPE)
            quoted += ESCAPE;
        quoted += character;
    }
    quoted += QUOTE;
    return quoted;
}

std::string unquote(std::string_view quoted) {
    assertThat(quoted.size() >= 2, "quotedString.size() >= 2");
    assertThat(quoted.front() == QUOTE, "quotedString[0] == c_quote");
    assertThat(quoted.back() == QUOTE, "quotedString[quotedString.size()-1] == c_quote");

    std::string text;
    text.reserve(quoted.size() - 2);
    const size_t last = quoted.size() - 1;
    size_t index = 1;
    for (; index < last && quoted[index] != QUOTE; ++index) {
        if (quoted[index] == ESCAPE)
            ++index;
        text += quoted[index];
    }
    assertThat(index == last, "index == (signed)quotedString.size()");
    return text;
}

std::string_view firstToken(std::string_view line, std::string_view delimiters) {
    bool quoting = false;
    for (size_t index = 0; index < line.size(); ++index) {
        if (line[index] == QUOTE)
            quoting = !quoting;
        else if (line[index] == ESCAPE)
            assertThat(++index < line.size(), "index < (signed)line.size()");
        else if (!quoting && delimiters.find(line[index]) != std::string_view::npos)
            return line.substr(0, index);
    }
    assertThat(!quoting, "!quoting");
    return line;
}

std::string splitToken(std::string& line, std::string_view delimiters, bool trimRest) {
    std::string token(firstToken(line, delimiters));
    line.erase(0, token.size());
    if (trimRest)
        line = trim(line, delimiters);
    return token;
}

std::string splitWords(std::string& line) {
    return splitToken(line, WORD_SEPARATORS, true);
}

std::string trim(std::string_view text, std::string_view characters) {
    return std::string(trimmed(text, characters));
}

} // namespace kestra
