/*
 * Keeps the source's copy of the scan profile, along with the version and service records, and
 * exchanges them with the scanner as text. Texts are decoded into a draft first, so a bad one
 * changes nothing. sendProfile() either selects a stored profile by name or uploads this copy,
 * depending on whether m_internalProfileName is set. News about counters, edits and selections is
 * parked as notes under a lock, and catchUp() later applies it to the profile.
 */
#include "TW_DS/scanner/source_profile.h"

#include "TW_DS/log.h"
#include "profile/text_reader.h"

#include <algorithm>
#include <utility>

namespace kestra::twain {
namespace {

// A text from the scanner, as the log calls it.
struct Subject {
    // The phrase completes "Error decoding ...", and the record opens the line about
    // incompatibility.
    const char* phrase;
    const char* record;
};

constexpr Subject PROFILE{"profile", "Profile data"};
constexpr Subject COUNTERS{"profile while updating counters", "Profile data"};
constexpr Subject VERSION_CONFIG{"version config", "VersionConfig data"};
constexpr Subject SERVICE_PARAM{"service param data", "ServiceParamData"};

// Reads over a draft, so that a text that fails half-way leaves the target alone.
template <class Record>
uint32_t decode(const Subject& subject, const std::string& text, Record draft, Record& target) {
    // Only std::runtime_error counts as a bad text. Other exceptions, such as std::bad_alloc, go
    // on to the caller, with the target still untouched.
    try {
        if constexpr (std::is_same_v<Record, ProfileData>)
            readProfile(text, draft);
        else
            readRecord(text, draft);
    } catch (const std::runtime_error& error) {
        logError("Error decoding ", subject.phrase, ": ", error.what());
        logError(subject.record, " from scanner is incompatible, update driver or scanner firmware");
        return ERR_SCANNER_INVALIDCONFIG;
    }
    target = std::move(draft);
    return ERR_NOERROR;
}

uint32_t decodeProfile(const std::string& text, ProfileData& profile) {
    logInfo("Reading in profiledata");
    logInfo("Profile is ", text);
    // The current profile serves as the draft, so decoding starts from its values. The version and
    // service records start from an empty draft instead.
    return decode(PROFILE, text, profile, profile);
}

uint32_t logNotReceived(const char* what, uint32_t result) {
    logError("Could not get ", what, " (", result, ")");
    return result;
}

int imagesOf(const ProfileSide& side) {
    // Each enabled stream gives one image, so a side with colour and bitonal but no grey counts 2.
    if (!side.enabledStreamControl)
        return side.enabledColor + side.enabledGray + side.enabledBitonal;
    // Colour detection chooses one of the three streams, and may be told to deliver the others too.
    const EnumImageNotUsed others = side.streamControl.imageNotUsed;
    return others > EnumImageNotUsed::DISCARD && others <= EnumImageNotUsed::LAST ? 3 : 1;
}

} // namespace

SourceProfile::SourceProfile(KestraScannerInterface& scanner, std::function<bool()> isNativeTransfer)
    : m_scanner(scanner), m_isNativeTransfer(std::move(isNativeTransfer)) {
    ensureOwnSchemaVersion();
}

// A selected stored profile gives its name without a question to the scanner interface. If that
// question fails, the name stays empty.
std::string SourceProfile::getProfileName() {
    std::string name = m_internalProfileName;
    if (name.empty())
        m_scanner.GetScannerSetupRemoteName(name);
    return name;
}

int SourceProfile::countImagesPerSheet() const {
    // The minimum of 1 covers a profile with no stream enabled, and keeps countSheetsFor() from
    // dividing by zero. Two images in front and one at the back make 3.
    return std::max(1, imagesOf(m_profile.sides[0]) + imagesOf(m_profile.sides[1]));
}

int64_t SourceProfile::countSheetsFor(int64_t images) const {
    const int perSheet = countImagesPerSheet();
    // Rounds up, so that a partly used sheet counts as a whole one. At 3 images per sheet, 7
    // images give (7 + 2) / 3 = 3 sheets, and 6 give 8 / 3 = 2.
    return (images + perSheet - 1) / perSheet;
}

std::string SourceProfile::profileText() const {
    return writeProfile(m_profile);
}

uint32_t SourceProfile::sendProfile() {
    if (!m_internalProfileName.empty()) {
        const uint32_t result = m_scanner.SelectScannerSetup(m_internalProfileName);
        // The stored profile's settings are not known here, so they are read back and replace the
        // local copy.
        return result == ERR_NOERROR ? fetchProfile() : result;
    }

    if (m_isNativeTransfer()) {
        // This changes the kept profile and not a copy, so the setting outlasts the upload.
        for (ProfileSide& side : m_profile.sides) {
            side.color.compression = EnumCompression::UNCOMPRESSED_BMP;
            side.gray.compression = EnumCompression::UNCOMPRESSED_BMP;
            side.bitonal.compression = EnumCompression::UNCOMPRESSED_BMP;
        }
    }
    const uint32_t result = m_scanner.SetScannerSetup(profileText());
    return result == ERR_NOERROR ? m_scanner.GetScannerSetupList() : result;
}

uint32_t SourceProfile::fetchProfile() {
    std::string text;
    if (const uint32_t result = m_scanner.GetScannerSetup(text))
        return logNotReceived("remote profile", result);
    return fetchProfile(text);
}

uint32_t SourceProfile::fetchProfile(const std::string& text) {
    return decodeProfile(text, m_profile);
}

uint32_t SourceProfile::selectProfile(const std::string& name, bool force) {
    // An ordinary name is only remembered, and takes effect at the next sendProfile(). The remote
    // profile, or force, clears the remembered name and uploads the local copy at once.
    if (name != REMOTE_PROFILE_NAME && !force) {
        m_internalProfileName = name;
        return ERR_NOERROR;
    }

    // With the name still set, sending would select the stored profile once more.
    std::string previous = std::exchange(m_internalProfileName, {});
    const uint32_t result = sendProfile();
    if (result != ERR_NOERROR) {
        logError("Could not reset to original data");
        // The scanner did not accept the change, so the earlier selection is put back.
        m_internalProfileName = std::move(previous);
    }
    return result;
}

bool SourceProfile::updateCounters() {
    // What the last images said is older than what the scanner is about to say.
    catchUp();

    logInfo("Updating counter values");
    std::string text;
    if (m_scanner.GetScannerSetup(text) != ERR_NOERROR)
        return false;
    logInfo("Profile is ", text);
    // The answer is decoded into a separate profile and only the counter values are taken over.
    // Decoding into m_profile would overwrite settings that have not been sent yet.
    ProfileData current;
    if (decode(COUNTERS, text, {}, current) != ERR_NOERROR)
        return false;
    for (size_t index = 0; index < COUNTER_COUNT; ++index)
        m_profile.counter[index].value = current.counter[index].value;
    return true;
}

uint32_t SourceProfile::fetchVersionConfig() {
    std::string text;
    if (const uint32_t result = m_scanner.GetScannerVersionConfig(text))
        return logNotReceived(VERSION_CONFIG.phrase, result);
    logInfo("Reading in version config data");
    logInfo("Version Config is ", text);
    return decode(VERSION_CONFIG, text, {}, m_versionConfig);
}

uint32_t SourceProfile::fetchServiceParam() {
    std::string text;
    if (const uint32_t result = m_scanner.GetScannerServiceParam(text))
        return logNotReceived(SERVICE_PARAM.phrase, result);
    logInfo("Reading in service param data");
    logInfo("Service Param Data is ", text);
    return decode(SERVICE_PARAM, text, {}, m_serviceParam);
}

void SourceProfile::noteCounters(const Counters& counters) {
    const platform::Lock lock(m_notesMutex);
    m_notes.counters = counters;
}

// The text is tried on a scratch profile, so a text that cannot be decoded is reported now and
// never becomes a note. m_profile itself waits for catchUp().
bool SourceProfile::noteEditedProfile(const std::string& text) {
    ProfileData trial;
    if (decodeProfile(text, trial) != ERR_NOERROR)
        return false;
    const platform::Lock lock(m_notesMutex);
    m_notes.profileText = text;
    // An empty name is not the same as no name: it makes catchUp() clear the selection, so that
    // the edited profile is the one in use.
    m_notes.profileName = "";
    return true;
}

void SourceProfile::noteSelectedProfile(const std::string& name) {
    const platform::Lock lock(m_notesMutex);
    m_notes.profileName = name == REMOTE_PROFILE_NAME ? "" : name;
}

void SourceProfile::catchUp() {
    Notes notes;
    {
        // The notes are swapped out for empty ones, so each is applied once. Decoding then runs
        // without the lock and does not hold up whoever is noting something.
        const platform::Lock lock(m_notesMutex);
        std::swap(notes, m_notes);
    }
    if (notes.profileText)
        decode(PROFILE, *notes.profileText, m_profile, m_profile);
    if (notes.profileName)
        m_internalProfileName = *notes.profileName;
    // The counters come last, because the profile text carries counter values too and would
    // otherwise overwrite the noted ones.
    for (size_t index = 0; notes.counters && index < COUNTER_COUNT; ++index)
        m_profile.counter[index].value = (*notes.counters)[index];
}

} // namespace kestra::twain
