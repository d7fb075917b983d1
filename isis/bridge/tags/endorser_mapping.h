// Between the endorser tags and the profile's annotations and counters.
#pragma once

namespace kestra {
struct ProfileData;
}

namespace kestra::isis {

class TagModel;
struct Context;

// Sets the endorser map and the choices from the settings.
void endorserDefaults(TagModel& tags, const Context& context);

// For the mapped slots, and as far as the setting EndorserMode allows.
void endorsersToTags(TagModel& tags, const ProfileData& profile, const Context& context);
void endorsersToProfile(const TagModel& tags, ProfileData& profile, const Context& context);

// A scan moves the counters on, and its events may switch annotations. This takes both from the scanner's profile,
// except where the host has set the tag anew since `sent` went out.
void scanResultsToTags(TagModel& tags, const ProfileData& sent, const ProfileData& profile, const Context& context);

} // namespace kestra::isis
