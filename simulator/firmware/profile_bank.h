#pragma once

#include "profile/profile_data.h"

#include <vector>

namespace kestra::simulator {

// The scanner's profiles. The first, listed as "remote", takes what the host sends. Each keeps its own counters.
class ProfileBank {
public:
    ProfileBank();

    ProfileData& current() { return m_profiles[m_selected]; }
    const ProfileData& current() const { return m_profiles[m_selected]; }
    const ProfileData& defaults() const { return m_defaults; }
    std::vector<std::string> names() const;

    // These tell whether the name is known, or the text readable. Otherwise nothing changes.
    bool select(std::string_view name);
    bool acceptText(std::string_view text);

    // Makes it the remote profile and puts that in effect.
    void accept(ProfileData profile);

    void setDefaults(const ProfileData& profile) { m_defaults = profile; }
    void setStored(const std::vector<ProfileData>& profiles);

    // Moves the counters on after a sheet.
    void countSheet(int32_t patchCode);

private:
    ProfileData m_defaults;
    std::vector<ProfileData> m_profiles;
    size_t m_selected = 0;
};

} // namespace kestra::simulator
