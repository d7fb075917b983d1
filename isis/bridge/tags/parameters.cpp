/*
 * Keeps the tag values and the scan profile in step, and exchanges both with the scanner.
 * UpdateScannerProfile maps the tags onto the stored profile and sends or keeps its text;
 * refreshTags goes the other way, rereading a stale profile before mapping it onto the tags.
 * Choosing a setup, a dialog answer, a reset to the default profile and a restored state end with
 * that second mapping, so the tags show the profile then in use. While a scanner-side profile is
 * selected, UpdateScannerProfile leaves the profile alone and sends changed counters at most.
 * ResetToDefaultProfile has to run once before SetTagDefault can send the default profile again.
 */
#include "isis/bridge/tags/parameters.h"

#include "isis/bridge/scan/scanner_link.h"
#include "isis/bridge/tags/endorser_mapping.h"
#include "isis/bridge/tags/profile_mapping.h"

#include <utility>

namespace kestra::isis {
namespace {

constexpr size_t MAX_SAVED_STATES = 16;

// A longer answer of the settings dialog is a profile text.
constexpr size_t MAX_SETUP_NAME_LENGTH = 64;

// A host may work on the tags before it has started the driver, so a missing scanner is no failure here.
Status settingStatus(uint32_t code) {
    return code == DRV_ERROR_NOSCANNER ? Status() : statusOf(code);
}

} // namespace

uint32_t Parameters::ResetToDefaultProfile() {
    if (const uint32_t code = store.readScannerDefault())
        return code;

    store.useOwnProfile();
    TagDefaults(tags, store.profile(), m_context);
    // Encoded after TagDefaults has changed the profile, so the kept text is the driver's default
    // and not the one read from the scanner.
    m_defaultText = store.EncodeProfile();

    // A scanner that refuses the profile goes on with the one it has, which is read back.
    store.SendProfile(m_defaultText);
    return refreshTags();
}

// TAG_PROFILES holds an index into these names, so the list and the index are replaced together;
// an index from an older list could point at another setup.
void Parameters::setupsToTags() {
    tags.at(TAG_PROFILES).texts = store.setupNames();
    tags(TAG_PROFILES) = store.FindSetup(store.currentName());
}

void Parameters::ProfileToTags() {
    setupsToTags();
    profileToTags(tags, store.profile(), m_context);
}

uint32_t Parameters::refreshTags() {
    const uint32_t code = store.RefreshProfileIfStale();
    ProfileToTags();
    return code;
}

uint32_t Parameters::UpdateScannerProfile(Send send) {
    m_context.log("UpdateScannerProfile %d", send == Send::Yes);
    if (m_context.state.scannerSideProfile)
        return send == Send::Yes ? sendCounters() : uint32_t{ERR_NOERROR};

    // The edited profile goes by the remote name, which is how selectProfile tells it from the
    // setups stored in the scanner.
    store.profile().name = store.remoteName();
    tagsToProfile(tags, store.profile(), m_context);
    if (send == Send::No) {
        // The counterChanged flags stay set on this path, because the scanner has not received the
        // counters yet.
        store.keepUnsent(store.EncodeProfile());
        return ERR_NOERROR;
    }

    const uint32_t code = store.SendProfile(store.EncodeProfile());
    // A refused profile leaves the flags set, so the counters still count as changed at the next
    // call.
    if (code == ERR_NOERROR)
        tags.counterChanged = {};
    return code;
}

uint32_t Parameters::sendCounters() {
    for (uint32_t counter = 0; counter < COUNTER_COUNT; ++counter) {
        if (tags.counterChanged[counter] && m_context.settings.endorserMode < ENDORSER_MODE_KEEPS_COUNTERS) {
            const auto value = static_cast<uint32_t>(tags(TAG_ENDORSER_INCSTART, counter));
            // Returning here keeps the flag of the refused counter and of those after it. If
            // counter 1 fails, counter 0 is already cleared, and the next call starts again with
            // counter 1.
            if (const uint32_t code = m_link.SetCounter(counter, value))
                return code;
        }
        // Also cleared when the endorser mode kept the value from being sent, so a withheld
        // counter does not stay pending.
        tags.counterChanged[counter] = false;
    }
    return ERR_NOERROR;
}

void Parameters::followUpScan() {
    // Has to be a copy taken before the refresh, which may overwrite store.profile();
    // scanResultsToTags needs the profile from before and after.
    const ProfileData sent = store.profile();
    store.RefreshProfileIfStale();
    scanResultsToTags(tags, sent, store.profile(), m_context);
}

uint32_t Parameters::adoptDialogAnswer(std::string answer) {
    store.RefreshSetupList();
    // Length alone decides: 64 characters are still a setup name, 65 are a profile text.
    if (answer.size() <= MAX_SETUP_NAME_LENGTH) {
        if (const uint32_t code = store.SelectSetup(answer))
            return code;
        store.markStale(); // the dialog may have changed the very setup that was selected
        return refreshTags();
    }

    m_link.MaskEmulatorSchema(answer);
    m_context.log.LogProfileText(answer);
    if (const uint32_t code = store.DecodeProfile(answer))
        return code;
    // Reached only with a text that could be decoded. The answer is moved away last, since logging
    // and decoding still read it.
    store.useOwnProfile();
    store.keepUnsent(std::move(answer));
    ProfileToTags();
    return ERR_NOERROR;
}

// The check comes first because the later branches act on the value unseen: the profile branch
// uses it as an index into the texts. The name is copied out of that list, since setupsToTags
// replaces the list before selectProfile returns. Setting the index already in use skips
// SelectSetup.
Status Parameters::SetTagLong(Tag tag, Item item, int32_t value) {
    if (const Status status = tags.checkSetting(tag, item, value))
        return status;
    if (isOneOf(tag, SWITCH_TAGS))
        return settingStatus(setSwitch(tag, value));
    if (tag == TAG_PROFILES && value != tags(TAG_PROFILES))
        return statusOf(selectProfile(std::string(tags.at(TAG_PROFILES).texts[static_cast<size_t>(value)])));
    return tags.SetTagLong(tag, item, value);
}

// When the scanner refuses the setup, the tags are not refreshed and TAG_PROFILES still shows the
// previous one.
uint32_t Parameters::selectProfile(const std::string& name) {
    if (name == store.remoteName())
        store.useOwnProfile();
    else if (const uint32_t code = store.SelectSetup(name))
        return code;
    return refreshTags();
}

// A value of 0 moves nothing and is merely stored. SWITCH_OVER is sent as position 0 and stored as
// 0; a value of 2 is sent and stored as 2.
uint32_t Parameters::setSwitch(Tag tag, int32_t value) {
    const auto position = static_cast<uint32_t>(value == SWITCH_OVER ? 0 : value);
    uint32_t code = ERR_NOERROR;
    if (value != 0) {
        code = tag == TAG_SWITCHINPUT    ? m_link.SwitchFeeder(position)
               : tag == TAG_SWITCHOUTPUT ? m_link.SwitchOutput(position)
                                         : m_link.SwitchRear(position);
    }
    // A missing scanner counts as success here, so the position is kept for later, while a real
    // refusal leaves the tag as it was. The caller gets the raw code either way.
    if (!settingStatus(code))
        tags(tag) = static_cast<int32_t>(position);
    return code;
}

Status Parameters::SetTagAscii(Tag tag, std::string_view text) {
    if (tag == TAG_ENDORSER_STRING)
        return tags.setEndorserText(text);

    int32_t index = 0;
    if (const Status status = tags.findChoice(tag, text, index))
        return status;
    if (const Status status = SetTagLong(tag, 0, index))
        return status;

    // This is how a host configures the default page size without the shell's dialog.
    if (int32_t& preset = tags.at(TAG_PAGESIZE).defaultValue; tag == TAG_CONFIG_2 && preset != index) {
        // Written only when the index differs from the present default, so choosing the same page
        // twice stores the setting once.
        preset = index;
        writeDefaultPageSize(m_context.block, index);
    }
    return Status();
}

Status Parameters::SetTagDefault(Tag tag) {
    tags.ResetTagToDefault(tag);
    uint32_t code = ERR_NOERROR;
    // These two tags are reset a second time because ProfileToTags runs after the general reset
    // and sets TAG_DETECTPAGETYPE from the profile again.
    if (tag == TAG_ALLTAGS && !m_context.state.scannerSideProfile && !m_defaultText.empty()) {
        code = sendDefaultProfile();
        ProfileToTags();
        tags.ResetTagToDefault(TAG_DATAORIENTATION);
        tags.ResetTagToDefault(TAG_DETECTPAGETYPE);
    }

    setupsToTags(); // no reset changes which setup is selected
    return settingStatus(code);
}

// What a saved profile text cannot bring back.
std::vector<int32_t*> Parameters::savedValues() {
    // SaveTagState and RestoreTagState match values by position alone, so the order and number of
    // entries must not change between the two. The pointers lead into the tags themselves.
    std::vector<int32_t*> values;
    for (const Tag tag :
         {TAG_WINDOW_COUNT_FRONT, TAG_WINDOW_COUNT_BACK, TAG_SCANTYPE, TAG_MANUALFEED, TAG_MANUALTIMEOUT,
          TAG_FORWARD_ENDORSER_EVERY_IMAGE, TAG_SWITCHINPUT, TAG_SWITCHOUTPUT, TAG_SWITCHFRONTREAR})
        values.push_back(&tags(tag));
    for (size_t slot = 0; slot < ENDORSER_SLOT_COUNT; ++slot) {
        for (int32_t& digits : tags.counterDigits[slot])
            values.push_back(&digits);
        values.push_back(&tags(TAG_ENDORSER_ORIENTATION, slot));
    }
    return values;
}

bool Parameters::SaveTagState(Send send) {
    if (m_savedStates.size() == MAX_SAVED_STATES)
        return false;

    SavedState state{.profileName = store.currentName(), .scannerSideProfile = m_context.state.scannerSideProfile};
    // Brings the tags into the profile before it is encoded. The state is saved whatever the
    // scanner answers.
    UpdateScannerProfile(send);
    state.profileText = store.EncodeProfile();
    for (const int32_t* value : savedValues())
        state.values.push_back(*value);
    m_savedStates.push_back(std::move(state));
    return true;
}

uint32_t Parameters::restoreProfile(const SavedState& state) {
    if (state.scannerSideProfile) {
        const uint32_t code = store.SelectSetup(state.profileName);
        // The stored profile may still be that of another setup, so the mark makes the next
        // refresh read it anew, even if selecting failed.
        store.markStale();
        return code ? code : store.RefreshProfileIfStale();
    }
    // Without a scanner the text is still decoded, so the tags can be restored from it.
    const uint32_t code = store.sendAndDecode(state.profileText);
    return code == DRV_ERROR_NOSCANNER ? store.DecodeProfile(state.profileText) : code;
}

Status Parameters::RestoreTagState() {
    if (m_savedStates.empty())
        return Status();
    const SavedState state = std::move(m_savedStates.back());
    // The state leaves the stack before the restore is tried, so a failed restore uses it up as
    // well.
    m_savedStates.pop_back();

    const uint32_t code = restoreProfile(state);
    tags(TAG_WINDOW) = 0;
    ProfileToTags();
    // Must follow ProfileToTags, which sets the window counts and TAG_SCANTYPE from the profile
    // and would overwrite the saved values.
    auto saved = state.values.begin();
    for (int32_t* value : savedValues())
        *value = *saved++;
    for (const Tag tag : SWITCH_TAGS)
        setSwitch(tag, tags(tag));
    return settingStatus(code);
}

void Parameters::DropTagState() {
    if (!m_savedStates.empty())
        m_savedStates.pop_back();
}

} // namespace kestra::isis
