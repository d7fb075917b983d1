// The paper, the way it takes through the scanner, and how its images are turned upright.
#pragma once

#include "profile/records/common.h"

namespace kestra {

struct ProfilePaper {
    EnumPaperFormat formatSelection{NOT_SET};
    int userDefinedFormatW = NOT_SET;
    int userDefinedFormatH = NOT_SET;
    EnumThickness thickness{NOT_SET};
    EnumFeederMode feederMode{NOT_SET};
    bool separation = false;
    int feederCapacity = NOT_SET;
    int cameraThreshold = NOT_SET;

    // Events that select an output tray from now on, for the current sheet, or for the next.
    EnumEventsStdOutput changeTray{NOT_SET};
    EnumEventsStdOutput outTray1{NOT_SET};
    EnumEventsStdOutput currentOutTray1{NOT_SET};
    EnumEventsStdOutput nextOutTray1{NOT_SET};
    EnumEventsStdOutput outTray2{NOT_SET};
    EnumEventsStdOutput currentOutTray2{NOT_SET};
    EnumEventsStdOutput nextOutTray2{NOT_SET};
    EnumEventsStdOutput switchRearOutputTray{NOT_SET};
    EnumEventsStdOutput currentRearOutputTray{NOT_SET};
    EnumEventsStdOutput nextRearOutputTray{NOT_SET};

    EnumInputOrientation paperInputOrientation{NOT_SET};
    EnumOutputImageOrientation outputImageOrientationPl{NOT_SET};
    EnumRotations backOrientation{NOT_SET};
    bool textOrientation = false;
    int textOriBorderTop = NOT_SET;
    int textOriBorderRight = NOT_SET;
    int textOriBorderBottom = NOT_SET;
    int textOriBorderLeft = NOT_SET;
    bool backTextOrientation = false;

    bool enableDeskew = false;
    int deskewEdge = NOT_SET;
    MyColor deskewColor;
    bool deskewBack = false;
    bool deskewEnableExpert = false;
    int deskewBrightness = NOT_SET;
    int deskewTrendThreshold = NOT_SET;
    int deskewEdgeTolerance = NOT_SET;

    int feedingHeight = 0;

    // The binarisation on which text orientation works.
    EnumPixelFilter pixelFilter{1};
    int brightness = 200;
    int contrast = 30;
    int outlining = 50;
    bool disableDynamic = false;

    bool shortDocument = false;
    EnumEventsStdOutput frontOutputTray = EnumEvent::NONE;
    EnumEventsStdOutput rearOutputTray = EnumEvent::NONE;
    int feederTimeout = 10;

    bool operator==(const ProfilePaper&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(formatSelection);
        KESTRA_FIELD(userDefinedFormatW, Range{0, MAX_WIDTH});
        KESTRA_FIELD(userDefinedFormatH, Range{0, MAX_LENGTH});
        KESTRA_FIELD(thickness);
        KESTRA_FIELD(feederMode);
        KESTRA_FIELD(separation);
        KESTRA_FIELD(feederCapacity, Range{15, 100});
        KESTRA_FIELD(cameraThreshold, Range{0, 255});
        KESTRA_FIELD(changeTray);
        KESTRA_FIELD(outTray1);
        KESTRA_FIELD(currentOutTray1);
        KESTRA_FIELD(nextOutTray1);
        KESTRA_FIELD(outTray2);
        KESTRA_FIELD(currentOutTray2);
        KESTRA_FIELD(nextOutTray2);
        KESTRA_FIELD(switchRearOutputTray);
        KESTRA_FIELD(currentRearOutputTray);
        KESTRA_FIELD(nextRearOutputTray);
        KESTRA_FIELD(paperInputOrientation);
        KESTRA_FIELD(outputImageOrientationPl);
        KESTRA_FIELD(backOrientation);
        KESTRA_FIELD(textOrientation);
        KESTRA_FIELD(textOriBorderTop, Range{0, 1500});
        KESTRA_FIELD(textOriBorderRight, Range{0, 1500});
        KESTRA_FIELD(textOriBorderBottom, Range{0, 1500});
        KESTRA_FIELD(textOriBorderLeft, Range{0, 1500});
        KESTRA_FIELD(backTextOrientation);
        KESTRA_FIELD(enableDeskew);
        KESTRA_FIELD(deskewEdge, Range{0, 255});
        KESTRA_FIELD(deskewColor);
        KESTRA_FIELD(deskewBack);
        KESTRA_FIELD(deskewEnableExpert);
        KESTRA_FIELD(deskewBrightness, Range{0, 255});
        KESTRA_FIELD(deskewTrendThreshold, Range{0, 255});
        KESTRA_FIELD(deskewEdgeTolerance, Range{0, 1500});
        KESTRA_FIELD(feedingHeight, Range{-50, 50});
        KESTRA_FIELD(pixelFilter);
        KESTRA_FIELD(brightness, Range{0, 255});
        KESTRA_FIELD(contrast, Range{0, 255});
        KESTRA_FIELD(outlining, Range{0, 255});
        KESTRA_FIELD(disableDynamic);
        KESTRA_FIELD(shortDocument);
        KESTRA_FIELD(frontOutputTray);
        KESTRA_FIELD(rearOutputTray);
        KESTRA_FIELD(feederTimeout, Range{1, 60});
    }
};

} // namespace kestra
