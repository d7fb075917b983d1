#include "isis/bridge/tags/bridge_profile.h"

#include "isis/bridge/scan/scanner_link.h"
#include "profile/codec.h"
#include "profile/text_reader.h"

#include <algorithm>

namespace kestra::isis {
namespace {

constexpr size_t MAX_LISTED_SETUPS = 20;

// The text is (("first","second")). One that cannot be read has no names.
std::vector<std::string> readSetupNames(const std::string& text) {
    std::vector<std::string> names;
    try {
        TextReader(text) >> "(" >> names >> ")";
    } catch (const std::runtime_error&) {
        return {};
    }
    std::erase(names, "");
    names.resize(std::min(names.size(), MAX_LISTED_SETUPS));
    return names;
}

} // namespace

Status BridgeProfile::RefreshSetupList() {
    std::string list;
    if (const uint32_t code = m_link.GetScannerSetupListSync(list))
        return statusOf(code);
    std::string inEffect = m_remoteName;
    if (const uint32_t code = m_link.GetScannerSetupRemoteName(inEffect); code && !m_context.state.emulatorMode)
        return statusOf(code);

    // The scanner names the setup in effect, which is a stored one when somebody has left that selected. Taken for the
    // bridge's own, it could no longer be chosen. So the answer counts only where the usual name is not listed.
    m_setupNames = readSetupNames(list);
    m_remoteName = isListed(USUAL_REMOTE_NAME) ? USUAL_REMOTE_NAME : inEffect;
    return m_setupNames.empty() ? Status::error(ISIS_BAD_SCANNER_PARAMETERS) : Status();
}

bool BridgeProfile::isListed(std::string_view name) const {
    return std::ranges::find(m_setupNames, name) != m_setupNames.end();
}

int32_t BridgeProfile::FindSetup(std::string_view name) const {
    const auto found = std::ranges::find(m_setupNames, name);
    return found != m_setupNames.end() ? static_cast<int32_t>(found - m_setupNames.begin()) : 0;
}

uint32_t BridgeProfile::SelectSetup(const std::string& name) {
    if (name != m_currentName || m_stale) {
        m_stale = true;
        if (const uint32_t code = m_link.SelectScannerSetup(name))
            return code;
        m_currentName = name;
    }
    if (!isListed(name))
        m_setupNames.push_back(name);
    m_context.state.scannerSideProfile = name != m_remoteName;
    return ERR_NOERROR;
}

void BridgeProfile::useOwnProfile() {
    m_currentName = m_remoteName;
    m_context.state.scannerSideProfile = false;
}

void BridgeProfile::keepUnsent(std::string text) {
    m_lastText = std::move(text);
    m_stale = true;
}

uint32_t BridgeProfile::DecodeProfile(std::string text) {
    m_link.MaskEmulatorSchema(text);
    ProfileData decoded = m_profile;
    try {
        readProfile(text, decoded);
    } catch (const std::runtime_error&) {
        m_context.log("[KesCmd] Can't decode Profile");
        return DRV_ERROR_WRONG_VERSION;
    }
    m_profile = std::move(decoded);
    return ERR_NOERROR;
}

std::string BridgeProfile::EncodeProfile() const {
    std::string text = writeProfile(m_profile);
    m_link.MaskEmulatorSchema(text);
    return text;
}

uint32_t BridgeProfile::RefreshProfileIfStale() {
    if (!m_stale) {
        m_context.log("[KesCmd] GetScannerSetup skipped, should be same Data");
        return ERR_NOERROR;
    }

    std::string text;
    if (const uint32_t code = m_link.GetScannerSetup(text))
        return code;
    if (const uint32_t code = DecodeProfile(text))
        return code;
    m_lastText = std::move(text);
    m_stale = false;
    return ERR_NOERROR;
}

// The name is the first quoted text. A text without one is left for the API to refuse.
std::string BridgeProfile::ReplaceProfileName(std::string text) const {
    const size_t start = text.find('"');
    if (start == text.npos)
        return text;
    try {
        const size_t length = firstToken(std::string_view(text).substr(start), "(,)").size();
        return text.replace(start, length, quote(m_remoteName));
    } catch (const std::runtime_error&) {
        return text;
    }
}

uint32_t BridgeProfile::SendProfile(std::string text) {
    text = ReplaceProfileName(std::move(text));
    m_link.MaskEmulatorSchema(text);
    if (text == m_lastText && !m_stale) {
        m_context.log("[KesCmd] SetScannerSetup skipped, same Data");
    } else if (const uint32_t code = m_link.SetScannerSetup(text)) {
        m_stale = true;
        return code;
    }
    m_lastText = std::move(text);
    m_stale = false;
    useOwnProfile();
    return ERR_NOERROR;
}

uint32_t BridgeProfile::sendAndDecode(std::string text) {
    const uint32_t code = SendProfile(std::move(text));
    return code ? code : DecodeProfile(m_lastText);
}

uint32_t BridgeProfile::readScannerDefault() {
    std::string text;
    if (const uint32_t code = m_link.GetScannerSetupDefault(text))
        return code;
    if (const uint32_t code = DecodeProfile(text))
        return code;
    m_profile.name = m_remoteName;
    m_stale = true;
    return ERR_NOERROR;
}

} // namespace kestra::isis
