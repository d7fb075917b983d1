// The factory settings.
#pragma once

#include "profile/profile_data.h"

namespace kestra {

// Sets every field that a fresh profile leaves without a usable value, which makes a fresh profile consistent.
// The name stays as it is, and so do most of the fields that came after schema 68.
void setProfileDefaults(ProfileData& profile);

} // namespace kestra
