/*
 * Appends to one growing text, each operator returning the writer so that calls can be chained.
 * The type of an argument decides its form: a const char* goes out as it is, for punctuation,
 * while a std::string passes through quote().
 */
#include "profile/text_writer.h"

#include "profile/assertion.h"
#include "profile/codec.h"
#include "profile/schema.h"
#include "profile/trace.h"

namespace kestra {

TextWriter& TextWriter::writeHeader() {
    // Without this check the text would begin with -42, which TextReader::readHeader() refuses.
    assertThat(ownSchemaVersion() != NOT_SET, "ownSchemaVersion() != -42");
    return *this << ownSchemaVersion() << ",";
}

TextWriter& TextWriter::operator<<(bool value) {
    traceLine("operator<<(bool)");
    m_text += value ? '1' : '0';
    return *this;
}

TextWriter& TextWriter::operator<<(int value) {
    traceLine("operator<<(int)");
    m_text += toString(value);
    return *this;
}

TextWriter& TextWriter::operator<<(const std::string& value) {
    traceLine("operator<<(string)");
    m_text += quote(value);
    return *this;
}

TextWriter& TextWriter::operator<<(const char* punctuation) {
    traceLine("operator<<(const char*)");
    m_text += punctuation;
    return *this;
}

TextWriter& TextWriter::operator<<(const std::pair<const int, std::string>& entry) {
    return *this << "(" << entry.first << "," << entry.second << ")";
}

} // namespace kestra
