#include "api/profiles/profile_store.h"

#include <kestra/api.h>

namespace kestra::api {

ProfileData ProfileStore::currentProfile() const {
    const platform::Lock lock(m_mutex);
    return m_current;
}

std::optional<ProfileData> ProfileStore::confirmedProfile() const {
    const platform::Lock lock(m_mutex);
    return m_confirmed ? std::optional(m_current) : std::nullopt;
}

void ProfileStore::confirm(ProfileData profile) {
    const platform::Lock lock(m_mutex);
    m_current = std::move(profile);
    m_confirmed = true;
}

void ProfileStore::doubt() {
    const platform::Lock lock(m_mutex);
    m_confirmed = false;
}

void ProfileStore::forgetProfile() {
    const platform::Lock lock(m_mutex);
    m_current = {};
    m_confirmed = false;
}

std::optional<ColorConversion> ProfileStore::colorConversion(uint32_t side) const {
    const platform::Lock lock(m_mutex);
    const auto& stream = m_current.sides[side == KES_IP_SIDE_FRONT ? FRONT_SIDE : BACK_SIDE].color;
    if (stream.convertToProfile == EnumIccTarget::NONE)
        return std::nullopt;
    return ColorConversion{stream.convertToProfile, stream.attachIccProfile};
}

std::optional<std::string> ProfileStore::remoteName() const {
    const platform::Lock lock(m_mutex);
    return m_remoteName == UNKNOWN_NAME ? std::nullopt : std::optional(m_remoteName);
}

void ProfileStore::setRemoteName(std::string name) {
    const platform::Lock lock(m_mutex);
    m_remoteName = std::move(name);
}

void ProfileStore::reset() {
    clientSchema = scannerSchema = NOT_SET;
    setRemoteName(UNKNOWN_NAME);
    doubt();
}

} // namespace kestra::api
