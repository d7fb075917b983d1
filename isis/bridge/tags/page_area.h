// Page size, orientation, resolution and area. The host gives each window's area in pixels; the profile has tenths of
// a millimetre, a global resolution and a resolution for each stream.
#pragma once

#include <cstdint>

namespace kestra {
struct ProfileData;
}

namespace kestra::isis {

class TagModel;

// Gives every window the whole page, and the limits that go with the page size, the orientation and its resolution.
void RecomputePageArea(TagModel& tags);

// The defaults: this page size, and the profile's resolution and orientation.
void PageSizeDefaults(TagModel& tags, const ProfileData& profile, int32_t pageSize);

void ProfileToPageTags(TagModel& tags, const ProfileData& profile);
void pageTagsToProfile(const TagModel& tags, ProfileData& profile);

// The paper format alone.
void pageSizeToProfile(const TagModel& tags, ProfileData& profile);

} // namespace kestra::isis
