#pragma once

#include "isis/bridge/tags/bridge_profile.h"
#include "isis/bridge/tags/tag_model.h"

namespace kestra::isis {

// The tags and the profile, and everything that involves both of them or the scanner.
//
// The host's thread and ScanTsk share them through a Monitor. Its lock is held across API calls, but never while the
// host's thread waits for ScanTsk or calls the host, its windows or a next driver.
class Parameters {
public:
    // Whether UpdateScannerProfile sends the profile, or only keeps its text as the last one.
    enum class Send { No, Yes };

    Parameters(Context& context, ScannerLink& link)
        : tags(context), store(context, link), m_context(context), m_link(link) {}

    TagModel tags;
    BridgeProfile store;

    // ---- The profile ----

    // Gives the scanner the driver's default profile, and the tags their defaults.
    uint32_t ResetToDefaultProfile();

    // Sends that default profile again.
    uint32_t sendDefaultProfile() { return store.sendAndDecode(m_defaultText); }

    // The first sets only TAG_PROFILES: its choices, and the one that is in use.
    void setupsToTags();
    void ProfileToTags();

    // Reads the scanner's profile if it may differ, and puts the profile into the tags whatever came of that.
    uint32_t refreshTags();

    // Builds the profile from the tags. Of a setup stored in the scanner only the counters can change.
    uint32_t UpdateScannerProfile(Send send);

    // Reads back what a scan has changed in the scanner.
    void followUpScan();

    // Takes the settings dialog's answer: the name of a setup, or a whole profile.
    uint32_t adoptDialogAnswer(std::string answer);

    // ---- The host's settings ----

    Status SetTagLong(Tag tag, Item item, int32_t value);
    Status SetTagAscii(Tag tag, std::string_view text);
    Status SetTagDefault(Tag tag);

    // Sets one of the SWITCH_TAGS, and moves the tray or the path.
    uint32_t setSwitch(Tag tag, int32_t value);

    // ---- The stack of saved states ----

    // Tells whether there was room.
    bool SaveTagState(Send send);

    // Without a saved state these do nothing.
    Status RestoreTagState();
    void DropTagState();

private:
    struct SavedState {
        std::vector<int32_t> values;
        std::string profileName;
        std::string profileText;
        bool scannerSideProfile = false;
    };

    std::vector<int32_t*> savedValues();
    uint32_t restoreProfile(const SavedState& state);
    uint32_t selectProfile(const std::string& name);
    uint32_t sendCounters();

    Context& m_context;
    ScannerLink& m_link;
    std::string m_defaultText;
    std::vector<SavedState> m_savedStates;
};

} // namespace kestra::isis
