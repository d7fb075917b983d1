// The scan profile: every scanning parameter that the scanner takes from the host. docs/profile-text.md has its text.
#pragma once

#include "profile/records/annotations.h"
#include "profile/records/counter.h"
#include "profile/records/general.h"
#include "profile/records/image.h"
#include "profile/records/paper.h"
#include "profile/records/scanner.h"
#include "profile/records/side.h"

#include <array>
#include <string>
#include <string_view>

namespace kestra {

class TextReader;
class TextWriter;

// A fresh profile is mostly NOT_SET, and so not valid. setProfileDefaults() makes one that a scanner accepts.
struct ProfileData {
    std::string name = UNDEFINED_TEXT;
    ProfileGeneral general;
    ProfileImagePresettings imagePresets;
    ProfileFilterSettings filterSettings;
    ProfileResolution resolution;
    ProfileDeleteImage deleteImage;
    std::array<ProfileSide, SIDE_COUNT> sides;
    ProfilePaper paper;
    ProfileScanner scanner;
    std::array<ProfileCounter, COUNTER_COUNT> counter;
    ProfileAnnotations annotations;
    ProfileInterfacing interfacing;
    bool syncedColor = false;
    bool syncedGray = false;
    bool syncedBitonal = false;
    bool syncedStreamControl = false;
    bool syncedBlankPageDetection = false;

    bool operator==(const ProfileData&) const;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(name);
        KESTRA_FIELD(general);
        KESTRA_FIELD(imagePresets);
        KESTRA_FIELD(filterSettings);
        KESTRA_FIELD(resolution);
        KESTRA_FIELD(deleteImage);
        KESTRA_FIELD(sides);
        KESTRA_FIELD(paper);
        KESTRA_FIELD(scanner);
        KESTRA_FIELD(counter);
        KESTRA_FIELD(annotations);
        KESTRA_FIELD(interfacing);
        KESTRA_FIELD(syncedColor);
        KESTRA_FIELD(syncedGray);
        KESTRA_FIELD(syncedBitonal);
        KESTRA_FIELD(syncedStreamControl);
        KESTRA_FIELD(syncedBlankPageDetection);
    }
};

// Whether every field lies in its range.
bool isValid(const ProfileData& profile);

// Whether the profile is valid and no two of its settings contradict each other.
bool isConsistent(const ProfileData& profile);

// The root group alone, compiled once for all callers.
TextWriter& operator<<(TextWriter& writer, const ProfileData& profile);
TextReader& operator>>(TextReader& reader, ProfileData& profile);

// The whole text, with ownSchemaVersion() as its header.
std::string writeProfile(const ProfileData& profile);

// Reads a whole text over a profile and returns its schema. The current layout is used whatever that schema is.
// A malformed text throws a std::runtime_error and leaves the profile partly filled.
int readProfile(std::string_view text, ProfileData& profile);

} // namespace kestra
