// Writes the text form.
#pragma once

#include "profile/fields.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace kestra {

class TextWriter {
public:
    // Writes ownSchemaVersion() and a comma. Fails an assertion if the module has not set its schema.
    TextWriter& writeHeader();

    TextWriter& operator<<(bool value);
    TextWriter& operator<<(int value);
    TextWriter& operator<<(const std::string& value);

    // Writes punctuation, which is not quoted.
    TextWriter& operator<<(const char* punctuation);

    TextWriter& operator<<(Enumeration auto value) { return *this << static_cast<int>(value); }

    template <Record T>
    TextWriter& operator<<(const T& record) {
        const char* punctuation = "(";
        T::fields(record, [&](const char*, const auto& field, Range) {
            *this << punctuation << field;
            punctuation = ",";
        });
        return *this << ")";
    }

    template <class T, size_t N>
    TextWriter& operator<<(const std::array<T, N>& array) {
        return writeElements(array);
    }

    template <class T>
    TextWriter& operator<<(const std::vector<T>& list) {
        return writeElements(list);
    }

    TextWriter& operator<<(const std::map<int, std::string>& map) { return writeElements(map); }

    // Hands over all that has been written.
    std::string takeText() { return std::move(m_text); }

private:
    TextWriter& operator<<(const std::pair<const int, std::string>& entry);

    TextWriter& writeElements(const auto& elements) {
        *this << "(";
        for (auto element = elements.begin(); element != elements.end(); ++element) {
            if (element != elements.begin())
                *this << ",";
            *this << *element;
        }
        return *this << ")";
    }

    std::string m_text;
};

// The text of a record, list or map, without a header.
std::string writeRecord(const auto& record) {
    TextWriter writer;
    writer << record;
    return writer.takeText();
}

} // namespace kestra
