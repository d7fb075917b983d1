// The paper record of older schemas.
#pragma once

#include "profile/conversion/layout_parts.h"
#include "profile/records/paper.h"

namespace kestra {

// The members of all paper layouts, and the runs of items that they share.
struct StoredPaper : ProfilePaper {
    // An item has to show as unset until it is read, so whatever value the current record gives
    // this field at the start is overwritten.
    StoredPaper() { rearOutputTray = EnumEvent{NOT_SET}; }

    static void feedingFields(auto& self, auto&& visit) {
        KESTRA_FIELD(formatSelection);
        KESTRA_FIELD(userDefinedFormatW);
        KESTRA_FIELD(userDefinedFormatH);
        KESTRA_FIELD(thickness);
        KESTRA_FIELD(feederMode);
        KESTRA_FIELD(separation);
        KESTRA_FIELD(feederCapacity);
        KESTRA_FIELD(cameraThreshold);
    }

    // rearOutputTray stands where the current record has switchRearOutputTray.
    static void trayFields(auto& self, auto&& visit) {
        KESTRA_FIELD(changeTray);
        KESTRA_FIELD(outTray1);
        KESTRA_FIELD(currentOutTray1);
        KESTRA_FIELD(nextOutTray1);
        KESTRA_FIELD(outTray2);
        KESTRA_FIELD(currentOutTray2);
        KESTRA_FIELD(nextOutTray2);
        KESTRA_FIELD(rearOutputTray);
        KESTRA_FIELD(currentRearOutputTray);
        KESTRA_FIELD(nextRearOutputTray);
    }

    static void deskewFields(auto& self, auto&& visit) {
        KESTRA_FIELD(enableDeskew);
        KESTRA_FIELD(deskewEdge);
        KESTRA_FIELD(deskewColor);
        KESTRA_FIELD(deskewBack);
        KESTRA_FIELD(deskewEnableExpert);
        KESTRA_FIELD(deskewBrightness);
        KESTRA_FIELD(deskewTrendThreshold);
        KESTRA_FIELD(deskewEdgeTolerance);
    }
};

struct ProfilePaper40 : StoredPaper {
    // The value that later became the set flag.
    static constexpr RetiredEnum BACK_TEXT_ORIENTATION_ON{0};

    // Hides the member of the same name in ProfilePaper, and the lists below reach this one
    // because self is the layout's own type. As 0 means on, it must be compared with
    // BACK_TEXT_ORIENTATION_ON; a plain cast to bool would turn the meaning round.
    RetiredEnum backTextOrientation{NOT_SET};

    // textOrientation comes before backOrientation here, the other way round than in
    // ProfilePaper48, which therefore names these items itself.
    static void orientationFields(auto& self, auto&& visit) {
        KESTRA_FIELD(paperInputOrientation);
        KESTRA_FIELD(outputImageOrientationPl);
        KESTRA_FIELD(textOrientation);
        KESTRA_FIELD(backOrientation);
        KESTRA_FIELD(backTextOrientation);
    }

    // visit is passed on by name and not moved, since the runs that follow need the same visitor
    // again.
    static void fields(auto& self, auto&& visit) {
        feedingFields(self, visit);
        trayFields(self, visit);
        orientationFields(self, visit);
        deskewFields(self, visit);
    }
};

struct ProfilePaper15 : ProfilePaper40 {
    // Starts at 50, the value that setDefaults(ProfilePaper&) also uses, and not at NOT_SET. The
    // item is thus usable even before it is read.
    ProfilePaper15() { cameraThreshold = 50; }

    // feedingFields and trayFields do not fit, as thickness stands after the tray items here,
    // cameraThreshold comes last and only two tray items exist.
    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(formatSelection);
        KESTRA_FIELD(feederMode);
        KESTRA_FIELD(separation);
        KESTRA_FIELD(feederCapacity);
        KESTRA_FIELD(changeTray);
        KESTRA_FIELD(currentRearOutputTray);
        KESTRA_FIELD(thickness);
        orientationFields(self, visit);
        deskewFields(self, visit);
        KESTRA_FIELD(cameraThreshold);
    }
};

// Derives from StoredPaper and not from ProfilePaper40, so backTextOrientation is again the member
// of the current record.
struct ProfilePaper48 : StoredPaper {
    static void fields(auto& self, auto&& visit) {
        feedingFields(self, visit);
        trayFields(self, visit);
        KESTRA_FIELD(paperInputOrientation);
        KESTRA_FIELD(outputImageOrientationPl);
        KESTRA_FIELD(backOrientation);
        KESTRA_FIELD(textOrientation);
        KESTRA_FIELD(textOriBorderTop);
        KESTRA_FIELD(textOriBorderRight);
        KESTRA_FIELD(textOriBorderBottom);
        KESTRA_FIELD(textOriBorderLeft);
        KESTRA_FIELD(backTextOrientation);
        deskewFields(self, visit);
    }
};

} // namespace kestra
