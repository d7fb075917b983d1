// Reads the text form. A group may end before the reader's fields do, which leaves the rest of them as they were, or
// go on after them, which is passed over: that is how one reader serves older and newer schemas.
#pragma once

#include "profile/assertion.h"
#include "profile/fields.h"
#include "profile/schema.h"
#include "profile/trace.h"

#include <array>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// A malformed text fails an assertion. The target is then partly filled, and the reader is of no further use.
class TextReader {
public:
    explicit TextReader(std::string text) : m_text(std::move(text)) {}
    explicit TextReader(std::istream& stream);

    // Reads the schema number and its comma, and returns the number.
    int readHeader();

    // NOT_SET until the header has been read.
    int schemaVersion() const { return m_schemaVersion; }

    // Whether any text is left.
    explicit operator bool() const { return m_position < m_text.size(); }

    TextReader& operator>>(bool& value);
    TextReader& operator>>(int& value);
    TextReader& operator>>(std::string& value);

    // Consumes "(", "," or ")".
    TextReader& operator>>(const char* punctuation);

    template <Enumeration T>
    TextReader& operator>>(T& value) {
        if (beginValue()) {
            int number = 0;
            *this >> number;
            value = T{number};
        }
        return *this;
    }

    template <Record T>
    TextReader& operator>>(T& record) {
        if (beginValue()) {
            const char* punctuation = "(";
            T::fields(record, [&](const char*, auto& field, Range) {
                *this >> punctuation >> field;
                punctuation = ",";
            });
            *this >> ")";
        }
        return *this;
    }

    template <class T, size_t N>
    TextReader& operator>>(std::array<T, N>& array) {
        if (beginItem("operator>>(array<T, N>)")) {
            readElements(N, [&](size_t index) {
                T element = array[index];
                *this >> element;
                array[index] = std::move(element);
            });
        }
        return *this;
    }

    template <class T>
    TextReader& operator>>(std::vector<T>& list) {
        if (beginItem("operator>>(vector<T>)")) {
            list.clear();
            readElements(list.max_size(), [&](size_t) {
                T element{};
                *this >> element;
                list.push_back(std::move(element));
            });
        }
        return *this;
    }

    TextReader& operator>>(std::map<int, std::string>& map);

private:
    // Both require that text is left, and tell whether the text has the item at all.
    bool beginItem(std::string_view operation);
    bool beginValue() const;

    void readElements(size_t limit, auto&& readElement) {
        *this >> "(";
        for (size_t index = 0; index < limit && !isAt(')'); ++index) {
            if (index > 0)
                *this >> ",";
            readElement(index);
        }
        *this >> ")";
    }

    bool isAt(char character) const { return *this && m_text[m_position] == character; }
    bool isSkipped(char expected);
    void consume(char expected);
    int nextNumber();
    std::string_view nextToken();
    void dropFirst();
    void skipGroup();

    std::string m_text;
    size_t m_position = 0;
    int m_schemaVersion = NOT_SET;
    int m_skipDepth = 0; // above 0 while passing over fields that the text lacks
};

// Reads a text that has no header.
void readRecord(std::string_view text, auto& record) {
    TextReader(std::string(text)) >> record;
}

} // namespace kestra
