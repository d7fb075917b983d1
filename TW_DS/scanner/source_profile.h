#pragma once

#include "TW_DS/scanner/scanner_interface.h"
#include "platform/mutex.h"
#include "profile/profile_data.h"
#include "profile/scanner_description.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace kestra::twain {

// The scanner's profile that holds whatever the host sends.
constexpr const char* REMOTE_PROFILE_NAME = "remote";

// The source's own profile, which is the store behind nearly every capability, and what the scanner says about itself.
// Either that profile is in force, and is sent before a scan, or one that is stored in the scanner, of which ours is
// then only a picture.
//
// All of it belongs to the thread that serves a triplet, so capabilities reach into the profile without a lock. The
// API's threads leave notes, which take effect at the next catchUp(). Results are the API's codes.
class SourceProfile {
public:
    using Counters = std::array<int32_t, COUNTER_COUNT>;

    SourceProfile(KestraScannerInterface& scanner, std::function<bool()> isNativeTransfer);

    // Always the same object.
    ProfileData& profile() { return m_profile; }

    const VersionConfig& versionConfig() const { return m_versionConfig; }
    const ServiceParamData& serviceParam() const { return m_serviceParam; }

    // The stored profile that is in force, or empty while our own is.
    const std::string& internalProfileName() const { return m_internalProfileName; }
    void clearInternalProfileName() { m_internalProfileName.clear(); }

    // That name, or else the name of the profile in effect in the scanner, or else empty.
    std::string getProfileName();

    // A profile without any stream counts as one image, because the result is divided by.
    int countImagesPerSheet() const;

    // How many sheets it takes to get at least this many images.
    int64_t countSheetsFor(int64_t images) const;

    // Our profile with its schema header.
    std::string profileText() const;

    // Sends our profile, or selects the stored one again and reads it.
    uint32_t sendProfile();

    // Reads the scanner's profile, or a text, over ours. A text that cannot be read changes nothing.
    uint32_t fetchProfile();
    uint32_t fetchProfile(const std::string& text);

    // "remote", or `force`, sends our own profile and puts it in force. Any other name is only noted as being in force.
    uint32_t selectProfile(const std::string& name, bool force);

    // Reads the counters back from the scanner. Tells whether it could.
    bool updateCounters();

    uint32_t fetchVersionConfig();
    uint32_t fetchServiceParam();

    // For any thread. An edited profile is noted only if it can be read, which the result tells.
    void noteCounters(const Counters& counters);
    bool noteEditedProfile(const std::string& text);
    void noteSelectedProfile(const std::string& name);

    void catchUp();

private:
    struct Notes {
        std::optional<std::string> profileText;
        std::optional<std::string> profileName;
        std::optional<Counters> counters;
    };

    KestraScannerInterface& m_scanner;
    const std::function<bool()> m_isNativeTransfer;
    ProfileData m_profile;
    VersionConfig m_versionConfig;
    ServiceParamData m_serviceParam;
    std::string m_internalProfileName;

    platform::Mutex m_notesMutex;
    Notes m_notes GUARDED_BY(m_notesMutex);
};

} // namespace kestra::twain
