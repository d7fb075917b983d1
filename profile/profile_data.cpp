/*
 * Compiles the root group's comparison, range check, reading and writing in one place, so that
 * callers need only forward declarations of the reader and writer.
 */
#include "profile/profile_data.h"

#include "profile/text_reader.h"
#include "profile/text_writer.h"

namespace kestra {

bool ProfileData::operator==(const ProfileData&) const = default;

bool isValid(const ProfileData& profile) {
    // The explicit argument picks the template in fields.h; without it this overload would call
    // itself.
    return isValid<ProfileData>(profile);
}

TextWriter& operator<<(TextWriter& writer, const ProfileData& profile) {
    return writer.operator<<(profile);
}

TextReader& operator>>(TextReader& reader, ProfileData& profile) {
    return reader.operator>>(profile);
}

std::string writeProfile(const ProfileData& profile) {
    TextWriter writer;
    writer.writeHeader() << profile;
    return writer.takeText();
}

int readProfile(std::string_view text, ProfileData& profile) {
    TextReader reader{std::string(text)};
    reader.readHeader();
    reader >> profile;
    return reader.schemaVersion();
}

} // namespace kestra
