// The side record of older schemas.
#pragma once

#include "profile/conversion/layout_parts.h"
#include "profile/records/side.h"

namespace kestra {

// The side record with its last two groups left open, because their types differ between stored
// schemas. Groups and flags keep the names they have in ProfileSide, so a value keeps its path and
// carry() can copy it from layout to layout.
template <class StreamControl, class BlankPageDetection>
struct StoredSide {
    bool enabledColor = false;
    bool enabledGray = false;
    bool enabledBitonal = false;
    bool enabledStreamControl = false;
    bool enabledBlankPageDetection = false;
    FirstFields<ProfileStreamColor, 11> color;
    // convertProfile48To55() overwrites these leaves with those of color wherever name and kind
    // agree.
    FirstFields<ProfileStreamGray, 8> gray;
    FirstFields<ProfileStreamBitonal, 12> bitonal;
    StreamControl streamControl;
    BlankPageDetection blankPageDetection;

    // KESTRA_FIELD expands to self.member, so ProfileSide's list works on this struct by name
    // alone. A field added to that list must be added here too, or this stops compiling.
    static void fields(auto& self, auto&& visit) { ProfileSide::fields(self, visit); }
};

// Nothing in it has a counterpart in later schemas.
struct ProfileStreamControl15 {
    bool controlFlag1 = false;
    RetiredEnum controlEnum1{NOT_SET};
    bool controlFlag2 = false;
    bool controlFlag3 = false;
    bool controlFlag4 = false;
    int controlNumber1 = NOT_SET;
    int controlNumber2 = NOT_SET;
    int controlNumber3 = NOT_SET;
    int controlNumber4 = NOT_SET;
    int controlNumber5 = NOT_SET;
    RetiredEnum controlEnum2{NOT_SET};
    RetiredEnum controlEnum3{NOT_SET};
    RetiredEnum controlEnum4{NOT_SET};
    RetiredEnum controlEnum5{NOT_SET};
    RetiredEnum controlEnum6{NOT_SET};
    RetiredEnum controlEnum7{NOT_SET};
    RetiredEnum controlEnum8{NOT_SET};

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(controlFlag1);
        KESTRA_FIELD(controlEnum1);
        KESTRA_FIELD(controlFlag2);
        KESTRA_FIELD(controlFlag3);
        KESTRA_FIELD(controlFlag4);
        KESTRA_FIELD(controlNumber1);
        KESTRA_FIELD(controlNumber2);
        KESTRA_FIELD(controlNumber3);
        KESTRA_FIELD(controlNumber4);
        KESTRA_FIELD(controlNumber5);
        KESTRA_FIELD(controlEnum2);
        KESTRA_FIELD(controlEnum3);
        KESTRA_FIELD(controlEnum4);
        KESTRA_FIELD(controlEnum5);
        KESTRA_FIELD(controlEnum6);
        KESTRA_FIELD(controlEnum7);
        KESTRA_FIELD(controlEnum8);
    }
};

struct ProfileStreamBlankPageDetection15 : ProfileStreamBlankPageDetection {
    // The member is inherited, so its default has to be changed in a constructor. carry() copies a
    // leaf whether or not a text ever set it, so this 50 moves on to a layout that has the same
    // path.
    ProfileStreamBlankPageDetection15() { sensitivity = 50; }

    RetiredEnum blankPageEnum{NOT_SET};

    static void fields(auto& self, auto&& visit) {
        // Lists the inherited fields again, because calling the base list would put blankPageEnum
        // before or after all of them, not in the middle, where the text has it.
        KESTRA_FIELD(markThres);
        KESTRA_FIELD(deleteThres);
        KESTRA_FIELD(marginTop);
        KESTRA_FIELD(marginRight);
        KESTRA_FIELD(marginBottom);
        KESTRA_FIELD(marginLeft);
        KESTRA_FIELD(blankPageEnum);
        KESTRA_FIELD(transferWhiteImgAtRemove);
        KESTRA_FIELD(sensitivity);
        KESTRA_FIELD(areaDependency);
    }
};

using ProfileStreamControl40 = FirstFields<ProfileStreamControl, 25>;

using ProfileSide15 = StoredSide<ProfileStreamControl15, ProfileStreamBlankPageDetection15>;
using ProfileSide40 = StoredSide<ProfileStreamControl40, FirstFields<ProfileStreamBlankPageDetection, 9>>;

} // namespace kestra
