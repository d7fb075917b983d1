/*
 * Holds a list of scan profiles and the index of the one in effect. Position 0 takes whatever the
 * host sends, and the stored profiles follow it. A text is read over a copy of the defaults and
 * then accepted like a finished profile. Counters live inside the profiles, so counting a sheet
 * touches the profile in effect.
 */
#include "simulator/firmware/profile_bank.h"

#include "profile/conversion/defaults.h"

#include <algorithm>
#include <stdexcept>

namespace kestra::simulator {
namespace {

constexpr const char* REMOTE_NAME = "remote";

// Its images suit every way of transfer, so a driver can scan with it as it is.
ProfileData factoryProfile() {
    ProfileData profile;
    setProfileDefaults(profile);
    profile.name = REMOTE_NAME;
    for (ProfileSide& side : profile.sides)
        side.color.compression = side.gray.compression = side.bitonal.compression = EnumCompression::UNCOMPRESSED_BMP;
    return profile;
}

ProfileData invoicesProfile() {
    ProfileData profile = factoryProfile();
    profile.name = "Invoices";
    profile.resolution.resMode = EnumResolution::DPI_300;
    for (ProfileSide& side : profile.sides) {
        side.enabledColor = false;
        side.enabledBitonal = true;
        side.bitonal.compression = EnumCompression::GROUP_4;
    }
    return profile;
}

ProfileData photosProfile() {
    ProfileData profile = factoryProfile();
    profile.name = "Photos";
    profile.paper.formatSelection = EnumPaperFormat::A6;
    profile.resolution.resMode = EnumResolution::DPI_400;
    profile.sides[FRONT_SIDE].color.compression = EnumCompression::JPEG;
    profile.sides[BACK_SIDE].enabledColor = false;
    return profile;
}

// The patch events are numbered like the patch codes.
bool happens(EnumEvent event, int32_t patchCode) {
    // A patch code of 0 means that the sheet has none, so it can match nothing but EVERY_PAGE.
    return event == EnumEvent::EVERY_PAGE ||
           (patchCode != 0 && (event == EnumEvent::ANY_PATCH || event == EnumEvent{patchCode}));
}

} // namespace

ProfileBank::ProfileBank() : m_defaults(factoryProfile()), m_profiles{m_defaults, invoicesProfile(), photosProfile()} {}

std::vector<std::string> ProfileBank::names() const {
    // Position 0 is listed under the fixed name even if the profile accepted there carries
    // another.
    std::vector<std::string> names{REMOTE_NAME};
    for (size_t index = 1; index < m_profiles.size(); ++index)
        names.push_back(m_profiles[index].name);
    return names;
}

bool ProfileBank::select(std::string_view name) {
    const std::vector<std::string> known = names();
    const auto found = std::ranges::find(known, name);
    if (found != known.end())
        m_selected = found - known.begin();
    return found != known.end();
}

bool ProfileBank::acceptText(std::string_view text) try {
    ProfileData profile = m_defaults;
    readProfile(text, profile);
    accept(std::move(profile));
    return true;
} catch (const std::runtime_error&) {
    return false;
}

void ProfileBank::accept(ProfileData profile) {
    // This must precede the switch to position 0, as the running values come from the profile
    // still in effect: with "Invoices" at 7, the remote profile goes on from 7 unless it
    // overwrites the counter.
    for (size_t index = 0; index < COUNTER_COUNT; ++index) {
        if (!profile.counter[index].overwriteCounter)
            profile.counter[index].value = current().counter[index].value;
    }
    m_selected = 0;
    current() = std::move(profile);
}

void ProfileBank::setStored(const std::vector<ProfileData>& profiles) {
    // The index goes back to 0 first, since it may point at a profile that the next line removes.
    m_selected = 0;
    m_profiles.resize(1);
    m_profiles.insert(m_profiles.end(), profiles.begin(), profiles.end());
}

void ProfileBank::countSheet(int32_t patchCode) {
    for (ProfileCounter& counter : current().counter) {
        // The trigger is tested before counting, and a reset replaces the increment. Counting
        // every page by 1 with reset value 1 and trigger value 3 gives 1, 2, 3, 1.
        const bool triggered = counter.resetBy == EnumEvent::TRIGGER_VALUE && counter.value == counter.triggerValue;
        if (triggered || happens(counter.resetBy, patchCode))
            counter.value = counter.resetValue;
        else if (happens(counter.incrBy, patchCode))
            counter.value = static_cast<int>(static_cast<uint32_t>(counter.value) + counter.incrValue);
    }
}

} // namespace kestra::simulator
