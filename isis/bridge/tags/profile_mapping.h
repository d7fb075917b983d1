// Between the tags and the scan profile. What no tag covers passes through the profile untouched.
#pragma once

namespace kestra {
struct ProfileData;
}

namespace kestra::isis {

class TagModel;
struct Context;

// Turns the scanner's default profile into the driver's, which scans the front in bitonal without compression, and sets
// the tags' defaults and limits from it and from the settings.
void TagDefaults(TagModel& tags, ProfileData& profile, const Context& context);

void profileToTags(TagModel& tags, const ProfileData& profile, const Context& context);
void tagsToProfile(const TagModel& tags, ProfileData& profile, const Context& context);

// How many images the scanner makes of a sheet.
int ExpectedImageCount(const ProfileData& profile);

} // namespace kestra::isis
