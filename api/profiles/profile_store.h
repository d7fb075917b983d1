#pragma once

#include "api/images/target_profiles.h"
#include "platform/mutex.h"
#include "profile/profile_data.h"
#include "profile/schema.h"

#include <atomic>
#include <optional>
#include <string>

namespace kestra::api {

// What the library knows of the profile in the scanner. Any thread may call; the lock is a leaf.
class ProfileStore {
public:
    // The profile last sent or read. It goes on steering the colour conversion after the scanner may have left it.
    ProfileData currentProfile() const;

    // The same, but only while the scanner is known to hold it.
    std::optional<ProfileData> confirmedProfile() const;

    // The scanner has just taken or reported this profile.
    void confirm(ProfileData profile);

    // The scanner may hold something else from now on.
    void doubt();

    // The scanner has no profile.
    void forgetProfile();

    // What the colour stream of a KES_IP_SIDE_ asks for.
    std::optional<ColorConversion> colorConversion(uint32_t side) const;

    std::optional<std::string> remoteName() const;
    void setRemoteName(std::string name);

    // Forgets what belonged to the connection.
    void reset();

    std::atomic<int32_t> clientSchema = NOT_SET;
    std::atomic<int32_t> scannerSchema = NOT_SET;

private:
    static constexpr const char* UNKNOWN_NAME = "-42";

    mutable platform::Mutex m_mutex;
    ProfileData m_current GUARDED_BY(m_mutex);
    bool m_confirmed GUARDED_BY(m_mutex) = false;
    std::string m_remoteName GUARDED_BY(m_mutex) = UNKNOWN_NAME;
};

} // namespace kestra::api
