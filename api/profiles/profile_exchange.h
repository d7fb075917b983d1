#pragma once

#include "api/commands/channel.h"
#include "api/profiles/local_profiles.h"
#include "api/profiles/profile_store.h"

#include <filesystem>

namespace kestra::api {

// Reads, sends and selects the scanner's profile, on the application's thread. The caller has checked the connection.
class ProfileExchange {
public:
    // With an `overrideFile`, that file is sent in place of every profile that the application sets.
    ProfileExchange(const CallbackLog& log, Channel& channel, ProfileStore& store, LocalProfiles& local,
                    std::filesystem::path overrideFile)
        : m_log(log), m_channel(channel), m_store(store), m_local(local), m_overrideFile(std::move(overrideFile)) {}

    // Whether the client named a schema when it connected. Without one, no profile is sent.
    bool isAllowed() const { return m_store.clientSchema >= 1; }

    Answer GetScannerSetup();
    Answer GetScannerSetupRemoteName();
    uint32_t SetScannerSetup(const std::string& text);
    uint32_t SetCounter(uint32_t index, uint32_t value);
    uint32_t SelectScannerSetup(std::string_view name);
    uint32_t SelectScannerOnlySetup(std::string_view name);

private:
    std::optional<std::string> read(const std::filesystem::path& file) const;

    // The one road by which a profile reaches the scanner.
    uint32_t SendScannerSetup(const std::string& text);
    uint32_t transfer(const ProfileData& profile, const std::optional<ProfileData>& inScanner);

    const CallbackLog& m_log;
    Channel& m_channel;
    ProfileStore& m_store;
    LocalProfiles& m_local;
    const std::filesystem::path m_overrideFile;
};

} // namespace kestra::api
