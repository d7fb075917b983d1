/*
 * Writes the settings to a storage, either a file or the host's own functions, and brings them
 * back from it. Both directions walk the same table of number keys, and then deal with the
 * scanner's profile as a text or by its name. Numbers go straight into the tags on a restore,
 * whereas the profile goes to the scanner first and is then read back into the tags. The lock on
 * the parameters is taken for single steps and is not held while the storage is called, because a
 * host's storage runs host code.
 */
#include "isis/bridge/saved/saved_settings.h"

#include "isis/bridge/saved/profile_pieces.h"
#include "platform/clock.h"

namespace kestra::isis {
namespace {

constexpr const char* TIMESTAMP_KEY = "TIMESTAMP";
constexpr const char* NAME_KEY = "PROFILE_NAME";
constexpr size_t MAX_TEXT_LENGTH = 64;

// What a restore does with a number.
enum class Use {
    WindowCount, // it must be there, and is brought into the tag's range
    Value,       // it is taken if it is there
    BothSides,   // the same, and the back's stream gets it too
    Switch,      // it moves a tray; when it is missing, it is 0
    None,        // the profile brings the value back
};

struct NumberKey {
    std::string name;
    Use use;
    Tag tag;
    size_t index = 0;
    size_t counter = 0; // for TAG_ENDORSER_COUNTERDIGITS, which has a value for each slot and counter

    // In place of a tag.
    int32_t PaperSize::*userFormat = nullptr;

    // The reference points into the shared tags, so use it only while the parameters are locked.
    int32_t& valueIn(TagModel& tags) const {
        if (userFormat)
            return tags.userFormat.*userFormat;
        return tag == TAG_ENDORSER_COUNTERDIGITS ? tags.counterDigits[index][counter] : tags(tag, index);
    }
};

// In the order of the file.
std::vector<NumberKey> numberKeys() {
    std::vector<NumberKey> keys = {
        {"WINDOW_COUNT_FRONT", Use::WindowCount, TAG_WINDOW_COUNT_FRONT},
        {"WINDOW_COUNT_BACK", Use::WindowCount, TAG_WINDOW_COUNT_BACK},
        {"FILLORDER", Use::BothSides, TAG_FILLORDER, BITONAL},
        {"PHOTOMETRICB", Use::BothSides, TAG_PHOTOMETRICINTERPRETATION, BITONAL},
        {"PHOTOMETRICG", Use::BothSides, TAG_PHOTOMETRICINTERPRETATION, GRAY},
        {"PHOTOMETRICC", Use::BothSides, TAG_PHOTOMETRICINTERPRETATION, COLOR},
        {"MANUAL_TIMEOUT", Use::Value, TAG_MANUALTIMEOUT},
        {.name = "USERFORMATW", .use = Use::Value, .userFormat = &PaperSize::width},
        {.name = "USERFORMATH", .use = Use::Value, .userFormat = &PaperSize::height},
        {"DETECTJOBSEP", Use::Value, TAG_DETECTJOBSEP},
        {"SW_INPUT", Use::Switch, TAG_SWITCHINPUT},
        {"SW_OUTPUT", Use::Switch, TAG_SWITCHOUTPUT},
        {"SW_FRONTBACK", Use::Switch, TAG_SWITCHFRONTREAR},
    };
    for (size_t slot = 0; slot < ENDORSER_SLOT_COUNT; ++slot) {
        for (size_t counter = 0; counter < COUNTER_COUNT; ++counter) {
            // Slot 0 with counter 1 gives "CD01", and the orientation of that slot is "ED0". Files
            // that were saved earlier depend on these names.
            const std::string name = platform::formatText("CD%zu%zu", slot, counter);
            keys.push_back({name, Use::Value, TAG_ENDORSER_COUNTERDIGITS, slot, counter});
        }
        keys.push_back({platform::formatText("ED%zu", slot), Use::Value, TAG_ENDORSER_ORIENTATION, slot});
    }
    // These are written by a save but never read by a restore.
    keys.insert(keys.end(), {{"BITSPERSAMPLE", Use::None, TAG_BITSPERSAMPLE, COLOR},
                             {"SAMPLESPERPIXEL", Use::None, TAG_SAMPLESPERPIXEL, COLOR},
                             {"XRESOLUTION", Use::None, TAG_XRESOLUTION, COLOR},
                             {"YRESOLUTION", Use::None, TAG_YRESOLUTION, COLOR}});
    return keys;
}

// The caller must hold the lock. A switch goes through setSwitch instead of being written to its
// tag here.
void restoreNumber(Parameters& parameters, const NumberKey& key, int32_t value) {
    if (key.use == Use::Switch) {
        parameters.setSwitch(key.tag, value);
        return;
    }
    key.valueIn(parameters.tags) = value;
    // The clamping works on the stored tag, so the value has to be written first.
    if (key.use == Use::WindowCount)
        parameters.tags.ClampTagValue(key.tag);
    else if (key.use == Use::BothSides)
        parameters.tags(key.tag, streamCode(BACK_SIDE, key.index)) = value;
}

// Carries out one save or restore. It keeps only references and the name pointer, so the storage
// and the parameters must outlive it.
class SavedSettings {
public:
    // `message` is the name of the host's message, for the log.
    SavedSettings(const Context& context, Monitor<Parameters>& parameters, const SettingsStorage& storage,
                  const char* message)
        : m_context(context), m_parameters(parameters), m_storage(storage), m_message(message) {}

    Status save() {
        // Without a scanner nothing is written, and the host still gets a success.
        if (!m_context.state.connected)
            return Status();
        announce();
        return SaveSettings() ? Status() : Status::error(ISIS_CONFIG_WRITE);
    }

    // `withoutScanner` is the answer when no scanner is connected, since the message forms differ
    // in it.
    Status restore(Status withoutScanner) {
        if (!m_context.state.connected)
            return withoutScanner;
        announce();
        if (RestoreSettings())
            return Status();
        // With this setting a failed restore is replaced by the defaults and answered as a
        // success; only the log shows it.
        if (!m_context.settings.ignoreRestoreError)
            return Status::error(ISIS_CONFIG_READ);
        m_context.log(" Error: %s %s failed using default parameter", m_message, m_storage.place().c_str());
        RestoreDefaults(*m_parameters.lock());
        return Status();
    }

private:
    void announce() const {
        if (m_context.log.enabled(LOG_SAVE_RESTORE))
            m_context.log(" %s %s >>>", m_message, m_storage.place().c_str());
    }

    bool SaveSettings() {
        const auto now = platform::LocalTime::now();
        // The time is just information, so a failure to write it does not end the save, unlike the
        // failures below.
        m_storage.WriteValue(TIMESTAMP_KEY, platform::formatText("%d:%d:%d-%d.%d.%d.%d", now.year, now.month, now.day,
                                                                 now.hour, now.minute, now.second, now.millisecond()));

        const std::string name = m_parameters.lock()->store.currentName();
        if (!m_storage.WriteValue(NAME_KEY, name))
            return false;
        for (const NumberKey& key : numberKeys()) {
            // The value is copied in a statement of its own, so the lock is released again before
            // WriteValue may call the host.
            const int32_t value = key.valueIn(m_parameters.lock()->tags);
            if (!m_storage.WriteValue(key.name, std::to_string(value)))
                return false;
        }
        // The name saved above is enough to find a setup stored in the scanner. The size of an
        // earlier save has to go, or a restore would prefer that old text to the name.
        if (m_context.state.scannerSideProfile)
            return forgetProfilePieces(m_storage);
        return writeProfilePieces(m_storage, currentProfileText());
    }

    std::string currentProfileText() {
        // One lock covers both calls, so the text returned is the one that belongs to this update.
        const auto parameters = m_parameters.lock();
        parameters->UpdateScannerProfile(Parameters::Send::No);
        return parameters->store.lastProfileText();
    }

    // Reads without the lock and takes it for each number, then once for the whole profile. A
    // failure does not undo the numbers that were already restored.
    bool RestoreSettings() {
        m_storage.ReadString(TIMESTAMP_KEY, MAX_TEXT_LENGTH); // only for the log
        const std::string name = m_storage.ReadString(NAME_KEY, MAX_TEXT_LENGTH);
        // A save writes the name before any number, so a storage without it has nothing to
        // restore.
        if (name.empty())
            return false;

        for (const NumberKey& key : numberKeys()) {
            const auto value = key.use != Use::None ? m_storage.ReadInt(key.name) : std::nullopt;
            // A missing switch is restored as 0, and a missing window count fails the restore.
            // Other missing numbers leave their tags as they are.
            if (value || key.use == Use::Switch)
                restoreNumber(*m_parameters.lock(), key, value.value_or(0));
            else if (key.use == Use::WindowCount)
                return false;
        }
        // The pieces are read before the lock is taken, since reading may call the host. A text
        // that is incomplete counts as none, and the name is used instead.
        const auto text = ReadProfilePieces(m_storage, m_context.log);
        return restoreProfile(*m_parameters.lock(), name, text);
    }

    // The caller holds the lock throughout. A saved text takes precedence and is sent to the
    // scanner; the name selects a setup only if there is no text.
    bool restoreProfile(Parameters& parameters, const std::string& name, const std::optional<std::string>& text) const {
        BridgeProfile& store = parameters.store;
        store.markStale();
        if (text && store.SendProfile(*text) != ERR_NOERROR) {
            m_context.log(" Restore Parameter write to scanner failed! ");
            return false;
        }
        if (!text && store.SelectSetup(name) != ERR_NOERROR)
            return false;

        parameters.setupsToTags();
        // RefreshProfileIfStale depends on this mark, and the tags must be filled from what the
        // scanner has now, so the mark is set again after the setup or text took effect.
        store.markStale();
        if (store.RefreshProfileIfStale() != ERR_NOERROR)
            return false;
        parameters.ProfileToTags();
        // Filling the tags comes first, and the restore ends with window 0 as the current one.
        parameters.tags(TAG_WINDOW) = 0;
        return true;
    }

    // The fallback of a failed restore, which may have changed some tags already. It runs under
    // the caller's lock.
    void RestoreDefaults(Parameters& parameters) const {
        TagModel& tags = parameters.tags;
        parameters.store.useOwnProfile();
        parameters.setupsToTags();
        for (const Tag tag : {TAG_FILLORDER, TAG_PHOTOMETRICINTERPRETATION, TAG_MANUALFEED, TAG_MANUALTIMEOUT,
                              TAG_DETECTJOBSEP, TAG_SWITCHINPUT, TAG_SWITCHOUTPUT, TAG_SWITCHFRONTREAR})
            tags.ResetTagToDefault(tag);
        for (const Tag tag : WINDOW_COUNT_TAGS)
            tags(tag) = 1;
        tags.userFormat = FIRST_USER_FORMAT;

        // A failure is only logged, and the restore still answers success. The default values set
        // above stay in the tags, but they are not refreshed and the current window is not reset.
        if (parameters.sendDefaultProfile() != ERR_NOERROR) {
            m_context.log(" Restore Default Parameter write to scanner failed! ");
            return;
        }
        parameters.store.markStale();
        parameters.refreshTags();
        tags(TAG_WINDOW) = 0;
    }

    const Context& m_context;
    Monitor<Parameters>& m_parameters;
    const SettingsStorage& m_storage;
    const char* const m_message;
};

} // namespace

Status saveOrRestoreSettings(const Context& context, Monitor<Parameters>& parameters, uint16_t message, Param p1,
                             Param p2) {
    // In the FILEEX forms `p1` is the host's function and `p2` the context handed back to it; in
    // the plain forms they are the section and the file name.
    if (message == PIX_TAG_SAVE_FILEEX) {
        const HostStorage host(context.block, context.log,
                               {.write = pointerOf<WriteSettingFunction>(p1), .context = pointerOf<void>(p2)});
        return SavedSettings(context, parameters, host, "PIX_TAG_SAVE_FILEEX").save();
    }
    if (message == PIX_TAG_RESTORE_FILEEX) {
        const HostStorage host(context.block, context.log,
                               {.read = pointerOf<ReadSettingFunction>(p1), .context = pointerOf<void>(p2)});
        // Without a scanner this form answers a read error, whereas PIX_TAG_RESTORE_FILE answers
        // success.
        return SavedSettings(context, parameters, host, "PIX_TAG_RESTORE_FILEEX")
            .restore(Status::error(ISIS_CONFIG_READ));
    }

    const FileStorage file(context.block, context.log, pointerOf<const char>(p1), pointerOf<const char>(p2));
    // Any message other than PIX_TAG_SAVE_FILE is taken for a restore here, so callers must pass
    // only the four messages.
    return message == PIX_TAG_SAVE_FILE
               ? SavedSettings(context, parameters, file, "PIX_TAG_SAVE_FILE").save()
               : SavedSettings(context, parameters, file, "PIX_TAG_RESTORE_FILE").restore(Status());
}

} // namespace kestra::isis
