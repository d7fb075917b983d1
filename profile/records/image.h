// What is done to the image of a sheet before it is split into streams.
#pragma once

#include "profile/records/common.h"

#include <array>

namespace kestra {

constexpr size_t ERASE_FILTER_COUNT = 3;

struct ProfileImagePresettings {
    bool enableMoireFilter = false;
    bool enableImageAdjustment = false;

    // A gamma is given in hundredths.
    int gammaRed = NOT_SET;
    int gammaGreen = NOT_SET;
    int gammaBlue = NOT_SET;
    int blackLevel = NOT_SET;
    int whiteLevel = NOT_SET;
    int brightness = NOT_SET;
    int contrast = NOT_SET;
    bool whiteBg = false;

    bool borders = false;
    int bordersTop = NOT_SET;
    int bordersRight = NOT_SET;
    int bordersBottom = NOT_SET;
    int bordersLeft = NOT_SET;
    bool bordersSwitch = false;
    MyColor bordersColor;

    bool resizeImage = false;
    int resizeHeight = NOT_SET;
    int resizeWidth = NOT_SET;
    MyColor resizeColor;

    bool enableGammaCompensation = true;
    bool imageOptimization = true;
    bool sRGB = false;
    int saturation = 50;
    bool enableBordersColor = true;

    bool operator==(const ProfileImagePresettings&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(enableMoireFilter);
        KESTRA_FIELD(enableImageAdjustment);
        KESTRA_FIELD(gammaRed, Range{10, 500});
        KESTRA_FIELD(gammaGreen, Range{10, 500});
        KESTRA_FIELD(gammaBlue, Range{10, 500});
        KESTRA_FIELD(blackLevel, Range{0, 255});
        KESTRA_FIELD(whiteLevel, Range{0, 255});
        KESTRA_FIELD(brightness, Range{0, 100});
        KESTRA_FIELD(contrast, Range{0, 100});
        KESTRA_FIELD(whiteBg);
        KESTRA_FIELD(borders);
        KESTRA_FIELD(bordersTop, Range{-1500, 1500});
        KESTRA_FIELD(bordersRight, Range{-1500, 1500});
        KESTRA_FIELD(bordersBottom, Range{-1500, 1500});
        KESTRA_FIELD(bordersLeft, Range{-1500, 1500});
        KESTRA_FIELD(bordersSwitch);
        KESTRA_FIELD(bordersColor);
        KESTRA_FIELD(resizeImage);
        KESTRA_FIELD(resizeHeight, Range{600, MAX_LENGTH});
        KESTRA_FIELD(resizeWidth, Range{600, MAX_LENGTH});
        KESTRA_FIELD(resizeColor);
        KESTRA_FIELD(enableGammaCompensation);
        KESTRA_FIELD(imageOptimization);
        KESTRA_FIELD(sRGB);
        KESTRA_FIELD(saturation, Range{0, 100});
        KESTRA_FIELD(enableBordersColor);
    }
};

// Erases the colours within its ranges. The hue is in degrees.
struct ProfileEraseFilter {
    EnumFilterColor filterColor{NOT_SET};
    MyColor userColor;
    int rangeHueMin = NOT_SET;
    int rangeHueMax = NOT_SET;
    int rangeSatMin = NOT_SET;
    int rangeSatMax = 255;
    int rangeLumaMin = 20;
    int rangeLumaMax = 255;

    bool operator==(const ProfileEraseFilter&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(filterColor);
        KESTRA_FIELD(userColor);
        KESTRA_FIELD(rangeHueMin, Range{0, 360});
        KESTRA_FIELD(rangeHueMax, Range{0, 360});
        KESTRA_FIELD(rangeSatMin, Range{0, 255});
        KESTRA_FIELD(rangeSatMax, Range{0, 255});
        KESTRA_FIELD(rangeLumaMin, Range{0, 255});
        KESTRA_FIELD(rangeLumaMax, Range{0, 255});
    }
};

// Either one channel is dropped out, or the erase filters apply.
struct ProfileFilterSettings {
    EnumDropOutColor dropOut{NOT_SET};
    bool enableDropOut = false;
    bool enableEraseFilter1 = false;
    bool enableEraseFilter2 = false;
    bool enableEraseFilter3 = false;
    std::array<ProfileEraseFilter, ERASE_FILTER_COUNT> eraseFilter;
    MyColor fillColor;
    bool enableFillColor = false;
    EnumFilterSide filterSide{NOT_SET};
    EnumFilterStream filterStream{NOT_SET};

    bool operator==(const ProfileFilterSettings&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(dropOut);
        KESTRA_FIELD(enableDropOut);
        KESTRA_FIELD(enableEraseFilter1);
        KESTRA_FIELD(enableEraseFilter2);
        KESTRA_FIELD(enableEraseFilter3);
        KESTRA_FIELD(eraseFilter);
        KESTRA_FIELD(fillColor);
        KESTRA_FIELD(enableFillColor);
        KESTRA_FIELD(filterSide);
        KESTRA_FIELD(filterStream);
    }
};

struct ProfileResolution {
    EnumResolution resMode{NOT_SET};

    bool operator==(const ProfileResolution&) const = default;

    static void fields(auto& self, auto&& visit) { KESTRA_FIELD(resMode); }
};

// The events that delete the current or the next image, or switch deletion on or off.
struct ProfileDeleteImage {
    EnumEventsStdDelete current{NOT_SET};
    EnumEventsStdDelete next = EnumEvent::NONE;
    EnumEventsStdDelete on = EnumEvent::NONE;
    EnumEventsStdDelete off = EnumEvent::NONE;

    bool operator==(const ProfileDeleteImage&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(current);
        KESTRA_FIELD(next);
        KESTRA_FIELD(on);
        KESTRA_FIELD(off);
    }
};

} // namespace kestra
