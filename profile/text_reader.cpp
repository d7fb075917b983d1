/*
 * Walks once through a text held in memory, with m_position marking the next unread character.
 * Values are cut out as tokens, and punctuation is checked one character at a time. The two meet
 * in m_skipDepth: when a group ends before the caller's fields do, it rises above 0, and from then
 * on values are left alone and punctuation is only counted, until the caller asks for the bracket
 * that closes the group. A header, where there is one, has to be read before the first value.
 */
#include "profile/text_reader.h"

#include "profile/codec.h"

#include <istream>
#include <iterator>
#include <stdexcept>

namespace kestra {
namespace {

constexpr std::string_view PUNCTUATION = "(,)";

void tracePunctuation(std::string_view punctuation) {
    if (isTracing())
        traceLine(std::string("operator>>(const char*(").append(punctuation).append("))"));
}

} // namespace

// Takes the stream to its end, white space included, because these iterators bypass formatted
// input.
TextReader::TextReader(std::istream& stream) : m_text(std::istreambuf_iterator<char>(stream), {}) {}

int TextReader::readHeader() {
    assertThat(m_schemaVersion == NOT_SET, "m_schemaVersion == -42");
    *this >> m_schemaVersion;
    // The header is not in a group, so a ")" here is an error and not an early end.
    tracePunctuation(",");
    assertThat(bool(*this), "*this");
    consume(',');
    assertThat(m_schemaVersion > 0, "m_schemaVersion > 0");
    return m_schemaVersion;
}

TextReader& TextReader::operator>>(bool& value) {
    if (beginItem("operator>>(bool)")) {
        value = nextNumber() != 0;
        traceLine(value ? "1" : "0");
    }
    return *this;
}

TextReader& TextReader::operator>>(int& value) {
    if (beginItem("operator>>(int)"))
        value = nextNumber();
    return *this;
}

TextReader& TextReader::operator>>(std::string& value) {
    if (beginItem("operator>>(string)"))
        value = unquote(nextToken());
    return *this;
}

TextReader& TextReader::operator>>(const char* punctuation) {
    tracePunctuation(punctuation);
    assertThat(bool(*this), "*this");
    assertThat(std::string_view(punctuation).size() == 1, "string(rhs).size() == 1");

    const char expected = *punctuation;
    if (isSkipped(expected))
        return *this;
    // The caller is done with the group but the text has more items, so they are passed over up to
    // the ")" that consume() then takes.
    if (expected == ')' && isAt(','))
        skipGroup();
    consume(expected);
    return *this;
}

TextReader& TextReader::operator>>(std::map<int, std::string>& map) {
    if (beginItem("operator>>(map<T, U>)")) {
        map.clear();
        readElements(std::numeric_limits<size_t>::max(), [&](size_t) {
            int key = 0;
            std::string value;
            *this >> "(" >> key >> "," >> value >> ")";
            // An entry that ends early, such as "(5)", gets an empty text, and a repeated key
            // keeps its last value.
            map[key] = std::move(value);
        });
    }
    return *this;
}

bool TextReader::beginItem(std::string_view operation) {
    traceLine(operation);
    // This holds while skipping too, as the ")" that ended the group early is still unread.
    assertThat(bool(*this), "*this");
    return m_skipDepth == 0;
}

bool TextReader::beginValue() const {
    assertThat(bool(*this), "s");
    return m_skipDepth == 0;
}

// Skipping begins where a group ends early, and lasts until the caller asks for the ")" of that group.
bool TextReader::isSkipped(char expected) {
    // Three fields read from "(1,2)": the second "," finds ")" and sets the depth to 1, the third
    // field keeps its value, and the final ")" brings the depth back to 0, so that it is consumed
    // as usual.
    if (m_skipDepth == 0) {
        if (expected == ',' && isAt(')'))
            m_skipDepth = 1;
    } else if (expected == '(') {
        ++m_skipDepth;
    } else if (expected == ')') {
        --m_skipDepth;
    } else if (expected != ',') {
        throw std::runtime_error("only (,) allowed in char*-constant while operator>>");
    }
    return m_skipDepth > 0;
}

void TextReader::consume(char expected) {
    assertThat(isAt(expected), "found == expected");
    dropFirst();
}

int TextReader::nextNumber() {
    const std::string_view token = nextToken();
    assertThat(!token.empty(), "next.size()");
    return parseInt(token);
}

std::string_view TextReader::nextToken() {
    const std::string_view token = firstToken(std::string_view(m_text).substr(m_position), PUNCTUATION);
    m_position += token.size();
    return token;
}

void TextReader::dropFirst() {
    assertThat(bool(*this), "m_text.size()");
    ++m_position;
}

// Passes over the surplus items of a group, up to its ")".
void TextReader::skipGroup() {
    // Stops in front of the ")" of the group being left. From ",2,(3,4))" the depth goes to 2 at
    // the inner "(", to 1 at the inner ")" and to 0 at the last one.
    for (size_t depth = 1; depth > 0;) {
        dropFirst();
        nextToken();
        assertThat(bool(*this), "m_text.size()");
        if (isAt('('))
            ++depth;
        else if (isAt(')'))
            --depth;
    }
}

} // namespace kestra
