/*
 * Moves profiles between the application, the scanner and the local files. A profile to be sent is
 * adapted to the schemas of client and scanner, compared with the one last confirmed, and
 * transferred as a whole, as counters only, or not at all. The store is confirmed after success
 * and put in doubt when the scanner's content is no longer known, which makes the next transfer a
 * full one.
 */
#include "api/profiles/profile_exchange.h"

#include "api/profiles/profile_for_scanner.h"
#include "platform/files.h"
#include "profile/codec.h"

namespace kestra::api {
namespace {

// Works on its own copy: the other profile's counter values are put into it, and whatever still
// differs is a real difference. Counters of 5 and 9 in otherwise equal profiles give true.
bool differsOnlyInCounterValues(ProfileData profile, const ProfileData& other) {
    for (size_t index = 0; index < profile.counter.size(); ++index)
        profile.counter[index].value = other.counter[index].value;
    return profile == other;
}

} // namespace

Answer ProfileExchange::GetScannerSetup() {
    Answer answer = m_channel.request(Command::GetConfig);
    if (!answer.payload)
        return answer;
    try {
        // The text is read into a copy, which reaches the store only when reading has succeeded,
        // so an exception leaves no half-read profile there.
        ProfileData profile = m_store.currentProfile();
        readProfile(*answer.payload, profile);
        m_store.confirm(std::move(profile));
        return answer;
    } catch (const std::runtime_error& error) {
        m_log(1, "GetScannerSetup(), the scanner's profile cannot be read: %s\n", error.what());
        m_store.doubt();
        return {ERR_ANSWER};
    }
}

// The data source asks from inside the control callback, where only a name that is known can be had.
Answer ProfileExchange::GetScannerSetupRemoteName() {
    if (auto name = m_store.remoteName())
        return {ERR_NOERROR, std::move(name)};
    return m_channel.request(Command::GetNameRemote);
}

uint32_t ProfileExchange::SetScannerSetup(const std::string& text) {
    // The override file wins over the application's text. If it cannot be read, the call fails
    // instead of falling back to that text.
    const auto effective = m_overrideFile.empty() ? text : read(m_overrideFile);
    const uint32_t result = effective ? SendScannerSetup(*effective) : uint32_t{ERR_VERSION_MISMATCH};
    if (result == ERR_NOERROR)
        m_local.deselect();
    return result;
}

// The stored profile keeps its old value: were it changed, setting that profile again would reset a running counter.
uint32_t ProfileExchange::SetCounter(uint32_t index, uint32_t value) {
    // Checked here because LocalProfiles::setCounter uses the index as it is.
    if (index >= COUNTER_COUNT)
        return ERR_ARGUMENT;
    m_local.setCounter(index, value);
    return m_channel.request(Command::SetCounter, platform::formatText("%u %u", index, value)).code;
}

uint32_t ProfileExchange::SelectScannerSetup(std::string_view name) {
    // Listed again, so that files added since the last look can be selected.
    m_local.ListLocalProfiles();
    const auto file = m_local.find(name);
    if (!file)
        return SelectScannerOnlySetup(name);

    // Must come before sending: transfer may call SetCounter, which would write the new profile's
    // counters into the file selected until now.
    m_local.deselect();
    const auto text = read(*file);
    const uint32_t result = text ? SendScannerSetup(*text) : uint32_t{ERR_VERSION_MISMATCH};
    // Remembers the name inside the profile as sent, because a file copied in since the start can
    // still carry the name of its original.
    if (result == ERR_NOERROR)
        m_local.select(*file, *text, m_store.currentProfile().name);
    return result;
}

uint32_t ProfileExchange::SelectScannerOnlySetup(std::string_view name) {
    m_local.deselect();
    // The scanner switches to a profile whose content is not known here.
    m_store.doubt();
    return m_channel.request(Command::SelectConfig, quote(name)).code;
}

std::optional<std::string> ProfileExchange::read(const std::filesystem::path& file) const {
    auto text = platform::readTextFile(file);
    if (!text)
        m_log(1, "Profile file %s cannot be read\n", platform::toText(file).c_str());
    return text;
}

uint32_t ProfileExchange::SendScannerSetup(const std::string& text) {
    if (!isAllowed())
        return ERR_NOT_ALLOWED;
    const auto profile = profileForScanner(text, {m_store.clientSchema, m_store.scannerSchema}, m_log);
    if (!profile)
        return ERR_VERSION_MISMATCH;

    const auto inScanner = m_store.confirmedProfile();
    // An empty inScanner never equals a profile, so with nothing confirmed the transfer takes
    // place.
    if (profile == inScanner) {
        m_log(1, "SendScannerSetup: current profile identical to last one. Abort transfer to Scanner.\n");
        return ERR_NOERROR;
    }

    const uint32_t result = transfer(*profile, inScanner);
    if (result == ERR_NOERROR) {
        m_store.confirm(*profile);
        m_store.setRemoteName(profile->name);
    } else if (result == ERR_TIMEOUT) {
        m_store.doubt(); // the scanner may yet carry the command out
    }
    return result;
}

uint32_t ProfileExchange::transfer(const ProfileData& profile, const std::optional<ProfileData>& inScanner) {
    // If anything but counter values differs, or the scanner's profile is unknown, the whole
    // profile goes out in one command.
    if (!inScanner || !differsOnlyInCounterValues(profile, *inScanner))
        return m_channel.request(Command::Config, writeProfile(profile)).code;

    // Sends all the counters, even unchanged ones, and stops at the first failure, with the
    // earlier ones already set.
    for (uint32_t index = 0; index < COUNTER_COUNT; ++index) {
        if (const uint32_t failure = SetCounter(index, static_cast<uint32_t>(profile.counter[index].value)))
            return failure;
    }
    return ERR_NOERROR;
}

} // namespace kestra::api
