// Fits a profile to a scanner whose firmware knows an older schema.
#pragma once

#include "profile/profile_data.h"

namespace kestra {

// Replaces the values that the scanner's schema lacks. The layout stays the current one, and so does the header of the
// text. A schema outside minSchemaVersion..CURRENT_SCHEMA_VERSION fails an assertion (profile/assertion.h).
void convertProfileDown(ProfileData& profile, int targetSchemaNumber);

} // namespace kestra
