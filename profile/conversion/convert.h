// Brings a stored profile of an older schema up to the current one.
#pragma once

#include "profile/profile_data.h"

#include <string>
#include <string_view>

namespace kestra {

struct ConvertedProfile {
    ProfileData profile;
    std::string messages; // whole lines: the repairs, the outcome, and whether the result is inconsistent
};

// Reads a whole profile text in the layout of its schema and converts it. True if that schema is supported and the
// result is consistent; the profile then counts as CURRENT_SCHEMA_VERSION. An unsupported schema leaves the target's
// profile as it was, and so does a malformed text, which throws a std::runtime_error.
bool convertProfile(ConvertedProfile& target, std::string_view text);

// Copies a profile through its text, and permits black pages if the background is white. Needs ownSchemaVersion().
void normalizeProfile(const ProfileData& source, ProfileData& target);

} // namespace kestra
