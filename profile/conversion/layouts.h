// The layouts of the schemas below 69. Each record is named after the first schema that has it.
#pragma once

#include "profile/conversion/paper_layouts.h"
#include "profile/conversion/scanner_layouts.h"
#include "profile/conversion/side_layouts.h"
#include "profile/profile_data.h"

namespace kestra {

using ProfileImagePresettings15 = FirstFields<ProfileImagePresettings, 21>;
using ProfileDeleteImage55 = FirstFields<ProfileDeleteImage, 1>;
using ProfileCounter68 = FirstFields<ProfileCounter, 9>;
using ProfileAnnotationsSide48 = FirstFields<ProfileAnnotationsSide, 7>;
using ProfileAnnotationsBatesStamp68 = FirstFields<ProfileAnnotationsBatesStamp, 16>;
using ProfileInterfacing15 = FirstFields<ProfileInterfacing, 5>;

// Nothing in it has a counterpart from schema 55 on.
struct ProfileFilter15 {
    // The record still has to be listed, because in EarlyProfile it stands between imagePresets
    // and resolution and its five items take up places there.
    RetiredEnum filterEnum1{NOT_SET};
    bool filterFlag1 = false;
    std::string filterText = UNDEFINED_TEXT;
    bool filterFlag2 = false;
    RetiredEnum filterEnum2{NOT_SET};

    // The macro is given only the member name, so the parameters have to be called self and visit.
    // The type of self is deduced, so one list works for constant and changeable objects and for
    // derived layouts.
    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(filterEnum1);
        KESTRA_FIELD(filterFlag1);
        KESTRA_FIELD(filterText);
        KESTRA_FIELD(filterFlag2);
        KESTRA_FIELD(filterEnum2);
    }
};

// Saturation and luminance run from 0 to 255.
struct ProfileEraseFilter55 {
    EnumFilterColor filterColor{NOT_SET};
    MyColor userColor;
    // The current record calls its levels rangeSatMin and so on, so carrying by name does not
    // reach satMin to lumaMax, and hueLevel has a type that no current field has.
    RetiredEnum hueLevel{NOT_SET};
    int satMin = NOT_SET;
    int satMax = NOT_SET;
    int lumaMin = NOT_SET;
    int lumaMax = NOT_SET;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(filterColor);
        KESTRA_FIELD(userColor);
        KESTRA_FIELD(hueLevel);
        KESTRA_FIELD(satMin);
        KESTRA_FIELD(satMax);
        KESTRA_FIELD(lumaMin);
        KESTRA_FIELD(lumaMax);
    }
};

// Three percentages take the place of the hue level and the ranges of schema 55. They are the same
// three quantities, in the same order, as useEarlyPercentages writes for an older scanner. By
// percentages.h, a hue of 5 percent stands for 18.
struct ProfileEraseFilter68 {
    EnumFilterColor filterColor{NOT_SET};
    MyColor userColor;
    int huePercent = NOT_SET;
    int satPercent = NOT_SET;
    int lumaPercent = NOT_SET;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(filterColor);
        KESTRA_FIELD(userColor);
        KESTRA_FIELD(huePercent);
        KESTRA_FIELD(satPercent);
        KESTRA_FIELD(lumaPercent);
    }
};

// Borrows the first ten fields of the current record but swaps the type of the erase filters. The
// field list runs with self as this derived type, so the name eraseFilter finds the member below,
// which hides the inherited one. Passing self as a ProfileFilterSettings would reach the current
// filters instead.
template <class EraseFilter>
struct StoredFilterSettings : FirstFields<ProfileFilterSettings, 10> {
    StoredList<EraseFilter, ERASE_FILTER_COUNT> eraseFilter;
};
using ProfileFilterSettings55 = StoredFilterSettings<ProfileEraseFilter55>;
using ProfileFilterSettings68 = StoredFilterSettings<ProfileEraseFilter68>;

// Borrows the members of the current counter and visits eight of them. name is not among them, so
// reading this layout leaves it at its starting value.
struct ProfileCounter15 : ProfileCounter {
    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(value);
        KESTRA_FIELD(mode);
        KESTRA_FIELD(transferredAsId);
        KESTRA_FIELD(incrBy);
        KESTRA_FIELD(incrValue);
        KESTRA_FIELD(resetBy);
        KESTRA_FIELD(resetValue);
        KESTRA_FIELD(triggerValue);
    }
};

// There was one stamp for both sides. Its events were never renumbered, so they are not EnumEvents.
struct ProfileAnnotations15 {
    StoredList<ProfileAnnotationsSide48, SIDE_COUNT> sides;
    // With a type of their own, these two are not taken for events by code that chooses its work
    // by field type, as newValuesOf does.
    RetiredEnum stampStartAt{NOT_SET};
    RetiredEnum stampStopAt{NOT_SET};
    // The stamp items lie flat in this record and have prefixed names, so carrying by name does
    // not bring them into the current list of stamps.
    std::string stampText = UNDEFINED_TEXT;
    EnumFont stampFont{NOT_SET};
    int stampDensity = NOT_SET;
    int stampFontSize = NOT_SET;
    MyColor stampColor;
    MyColor stampColorBg;
    EnumReferenceEdge stampRefEdge{NOT_SET};
    EnumRotations stampRotation{NOT_SET};
    int stampHori = NOT_SET;
    int stampVerti = NOT_SET;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(sides);
        KESTRA_FIELD(stampStartAt);
        KESTRA_FIELD(stampStopAt);
        KESTRA_FIELD(stampText);
        KESTRA_FIELD(stampFont);
        KESTRA_FIELD(stampDensity);
        KESTRA_FIELD(stampFontSize);
        KESTRA_FIELD(stampColor);
        KESTRA_FIELD(stampColorBg);
        KESTRA_FIELD(stampRefEdge);
        KESTRA_FIELD(stampRotation);
        KESTRA_FIELD(stampHori);
        KESTRA_FIELD(stampVerti);
    }
};

// The flat stamp items have given way to a list of SIDE_COUNT stamps, whose items have the names
// of the current ones.
struct ProfileAnnotations68 {
    StoredList<ProfileAnnotationsSide48, SIDE_COUNT> sides;
    StoredList<ProfileAnnotationsBatesStamp68, SIDE_COUNT> bates;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(sides);
        KESTRA_FIELD(bates);
    }
};

// The root record up to schema 50.
template <class Side, class Paper, class Scanner>
struct EarlyProfile {
    // Side, paper and scanner are the parts that change between the layouts of 15, 40 and 48; the
    // rest is fixed here. A new member also has to be added to fields(), as an item outside that
    // list is not visited.
    std::string name = UNDEFINED_TEXT;
    ProfileImagePresettings15 imagePresets;
    ProfileFilter15 filter;
    FirstFields<ProfileResolution, 1> resolution;
    StoredList<Side, SIDE_COUNT> sides;
    Paper paper;
    Scanner scanner;
    StoredList<ProfileCounter15, COUNTER_COUNT> counter;
    ProfileAnnotations15 annotations;
    ProfileInterfacing15 interfacing;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(name);
        KESTRA_FIELD(imagePresets);
        KESTRA_FIELD(filter);
        KESTRA_FIELD(resolution);
        KESTRA_FIELD(sides);
        KESTRA_FIELD(paper);
        KESTRA_FIELD(scanner);
        KESTRA_FIELD(counter);
        KESTRA_FIELD(annotations);
        KESTRA_FIELD(interfacing);
    }
};

// The root record from schema 55 to 68.
template <class FilterSettings, class Scanner, class Counter, class Annotations>
struct LateProfile {
    // Compared with EarlyProfile, filterSettings takes the place of filter, and deleteImage
    // follows resolution. The layouts of 55, 59 and 66 differ in the scanner alone, while the one
    // of 68 changes all four parameters.
    std::string name = UNDEFINED_TEXT;
    ProfileImagePresettings15 imagePresets;
    FilterSettings filterSettings;
    FirstFields<ProfileResolution, 1> resolution;
    ProfileDeleteImage55 deleteImage;
    // Sides and paper are those of ProfileData48, so a change to either type affects that early
    // layout as well.
    StoredList<ProfileSide40, SIDE_COUNT> sides;
    ProfilePaper48 paper;
    Scanner scanner;
    StoredList<Counter, COUNTER_COUNT> counter;
    Annotations annotations;
    ProfileInterfacing15 interfacing;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(name);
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
    }
};

using ProfileData15 = EarlyProfile<ProfileSide15, ProfilePaper15, ProfileScanner15>;
using ProfileData40 = EarlyProfile<ProfileSide40, ProfilePaper40, ProfileScanner40>;
using ProfileData48 = EarlyProfile<ProfileSide40, ProfilePaper48, ProfileScanner48>;
using ProfileData55 = LateProfile<ProfileFilterSettings55, ProfileScanner55, ProfileCounter15, ProfileAnnotations15>;
using ProfileData59 = LateProfile<ProfileFilterSettings55, ProfileScanner59, ProfileCounter15, ProfileAnnotations15>;
using ProfileData66 = LateProfile<ProfileFilterSettings55, ProfileScanner66, ProfileCounter15, ProfileAnnotations15>;
using ProfileData68 = LateProfile<ProfileFilterSettings68, ProfileScanner68, ProfileCounter68, ProfileAnnotations68>;

} // namespace kestra
