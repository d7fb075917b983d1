#pragma once

#include "isis/bridge/context.h"
#include "profile/profile_data.h"

#include <string>
#include <vector>

namespace kestra::isis {

class ScannerLink;

// The bridge's one profile, and its exchange with the scanner. The scanner holds that profile under the remote name,
// and setups of its own beside it. What the scanner or the reader refuses changes neither the profile nor the
// selection.
class BridgeProfile {
public:
    BridgeProfile(Context& context, ScannerLink& link) : m_context(context), m_link(link) {}

    ProfileData& profile() { return m_profile; }

    // ---- The setups, which are the choices of TAG_PROFILES ----

    // Answers a status.
    Status RefreshSetupList();

    const std::vector<std::string>& setupNames() const { return m_setupNames; }
    const std::string& remoteName() const { return m_remoteName; }
    const std::string& currentName() const { return m_currentName; }

    // 0 for a name that is missing, as for the first.
    int32_t FindSetup(std::string_view name) const;

    // Selects a setup in the scanner and lists its name. The profile is stale then, and the tags are locked unless
    // it is the bridge's own, which the settings dialog and a damaged settings file may name.
    uint32_t SelectSetup(const std::string& name);

    // From now on the bridge's profile counts again. It reaches the scanner with the next send.
    void useOwnProfile();

    // ---- Texts ----

    // The last one that was sent, read or kept.
    const std::string& lastProfileText() const { return m_lastText; }

    // A text that stands for the profile although the scanner has not got it.
    void keepUnsent(std::string text);

    uint32_t DecodeProfile(std::string text);
    std::string EncodeProfile() const;

    // ---- Transfers, which are skipped when they would change nothing ----

    // The profile may differ from the scanner's.
    void markStale() { m_stale = true; }
    uint32_t RefreshProfileIfStale();

    // Sends a text under the remote name, which ends the use of a stored setup. The profile itself stays as it is.
    uint32_t SendProfile(std::string text);

    // The same, and the text becomes the profile.
    uint32_t sendAndDecode(std::string text);

    // Makes the scanner's default the profile.
    uint32_t readScannerDefault();

private:
    static constexpr const char* USUAL_REMOTE_NAME = "remote";

    bool isListed(std::string_view name) const;
    std::string ReplaceProfileName(std::string text) const;

    Context& m_context;
    ScannerLink& m_link;
    ProfileData m_profile;
    std::string m_lastText;
    std::vector<std::string> m_setupNames;
    std::string m_remoteName = USUAL_REMOTE_NAME;
    std::string m_currentName;
    bool m_stale = false;
};

} // namespace kestra::isis
