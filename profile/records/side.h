// The images that the scanner makes of one side of a sheet. Snipping cuts the image section out of an image.
#pragma once

#include "profile/records/common.h"

namespace kestra {

struct ProfileStreamColor {
    EnumStreamResolution resolution{NOT_SET};
    std::string iccProfile = UNDEFINED_TEXT;
    EnumCompression compression{NOT_SET};
    int jpegQuality = NOT_SET;
    EnumSubSampling subSampling{NOT_SET};
    bool attachIccProfile = false;
    bool enableSnipping = false;
    int imageSectionTop = NOT_SET;
    int imageSectionLeft = NOT_SET;
    int imageSectionWidth = NOT_SET;
    int imageSectionHeight = NOT_SET;
    bool attachExifMetadata = false;
    EnumIccTarget convertToProfile = EnumIccTarget::NONE;

    bool operator==(const ProfileStreamColor&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(resolution);
        KESTRA_FIELD(iccProfile);
        KESTRA_FIELD(compression);
        KESTRA_FIELD(jpegQuality, Range{1, 100});
        KESTRA_FIELD(subSampling);
        KESTRA_FIELD(attachIccProfile);
        KESTRA_FIELD(enableSnipping);
        KESTRA_FIELD(imageSectionTop, Range{0, MAX_LENGTH});
        KESTRA_FIELD(imageSectionLeft, Range{0, MAX_LENGTH});
        KESTRA_FIELD(imageSectionWidth, Range{1, MAX_LENGTH});
        KESTRA_FIELD(imageSectionHeight, Range{1, MAX_LENGTH});
        KESTRA_FIELD(attachExifMetadata);
        KESTRA_FIELD(convertToProfile);
    }
};

struct ProfileStreamGray {
    EnumStreamResolution resolution{NOT_SET};
    EnumCompression compression{NOT_SET};
    int jpegQuality = NOT_SET;
    bool enableSnipping = false;
    int imageSectionTop = NOT_SET;
    int imageSectionLeft = NOT_SET;
    int imageSectionWidth = NOT_SET;
    int imageSectionHeight = NOT_SET;
    bool attachIccProfile = false;
    bool attachExifMetadata = false;

    bool operator==(const ProfileStreamGray&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(resolution);
        KESTRA_FIELD(compression);
        KESTRA_FIELD(jpegQuality, Range{1, 100});
        KESTRA_FIELD(enableSnipping);
        KESTRA_FIELD(imageSectionTop, Range{0, MAX_LENGTH});
        KESTRA_FIELD(imageSectionLeft, Range{0, MAX_LENGTH});
        KESTRA_FIELD(imageSectionWidth, Range{1, MAX_LENGTH});
        KESTRA_FIELD(imageSectionHeight, Range{1, MAX_LENGTH});
        KESTRA_FIELD(attachIccProfile);
        KESTRA_FIELD(attachExifMetadata);
    }
};

struct ProfileStreamBitonal {
    EnumStreamResolution resolution{NOT_SET};
    EnumCompression compression{NOT_SET};
    int brightness = NOT_SET;
    int contrast = NOT_SET;
    int outlining = NOT_SET;
    EnumPixelFilter pixelFilter{NOT_SET};
    bool disableDynamic = false; // makes the brightness a fixed threshold
    bool enableSnipping = false;
    int imageSectionTop = NOT_SET;
    int imageSectionLeft = NOT_SET;
    int imageSectionWidth = NOT_SET;
    int imageSectionHeight = NOT_SET;

    // Extended binarisation has a second set of values.
    EnumExtendedBinarization extendedBinarization{0};
    int brightness2 = 200;
    int contrast2 = 30;
    int outlining2 = 50;
    bool disableDynamic2 = false;

    bool operator==(const ProfileStreamBitonal&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(resolution);
        KESTRA_FIELD(compression);
        KESTRA_FIELD(brightness, Range{0, 255});
        KESTRA_FIELD(contrast, Range{0, 255});
        KESTRA_FIELD(outlining, Range{0, 255});
        KESTRA_FIELD(pixelFilter);
        KESTRA_FIELD(disableDynamic);
        KESTRA_FIELD(enableSnipping);
        KESTRA_FIELD(imageSectionTop, Range{0, MAX_LENGTH});
        KESTRA_FIELD(imageSectionLeft, Range{0, MAX_LENGTH});
        KESTRA_FIELD(imageSectionWidth, Range{1, MAX_LENGTH});
        KESTRA_FIELD(imageSectionHeight, Range{1, MAX_LENGTH});
        KESTRA_FIELD(extendedBinarization);
        KESTRA_FIELD(brightness2, Range{0, 255});
        KESTRA_FIELD(contrast2, Range{0, 255});
        KESTRA_FIELD(outlining2, Range{0, 255});
        KESTRA_FIELD(disableDynamic2);
    }
};

// Lets the scanner choose one stream for each image, on events or by detecting colour.
struct ProfileStreamControl {
    EnumStreamControl defaultStream{NOT_SET};
    EnumEventsStdStreamCtrl toggleEvent{NOT_SET};
    EnumStreamControl toggleTo{NOT_SET};
    EnumImageNotUsed imageNotUsed{NOT_SET};

    // Events that select a stream from now on, for the current image, or for the next.
    EnumEventsStdStreamCtrl color{NOT_SET};
    EnumEventsStdStreamCtrl currentColor{NOT_SET};
    EnumEventsStdStreamCtrl nextColor{NOT_SET};
    EnumEventsStdStreamCtrl gray{NOT_SET};
    EnumEventsStdStreamCtrl currentGray{NOT_SET};
    EnumEventsStdStreamCtrl nextGray{NOT_SET};
    EnumEventsStdStreamCtrl bitonal{NOT_SET};
    EnumEventsStdStreamCtrl currentBitonal{NOT_SET};
    EnumEventsStdStreamCtrl nextBitonal{NOT_SET};

    // Colour detection, which ignores the margins.
    EnumEventsStdStreamCtrl detectionOn{NOT_SET};
    EnumStreamDetection backgroundColored{NOT_SET};
    EnumStreamDetection anyColor{NOT_SET};
    EnumStreamDetection unsafeBinarization{NOT_SET};
    int colorThreshold = NOT_SET;
    int colorSensitivity = NOT_SET;
    bool luminanceDependency = false;
    int binarizationThreshold = NOT_SET;
    int marginTop = NOT_SET;
    int marginRight = NOT_SET;
    int marginBottom = NOT_SET;
    int marginLeft = NOT_SET;
    EnumBaseStream detectionBaseStream{2};

    bool operator==(const ProfileStreamControl&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(defaultStream);
        KESTRA_FIELD(toggleEvent);
        KESTRA_FIELD(toggleTo);
        KESTRA_FIELD(imageNotUsed);
        KESTRA_FIELD(color);
        KESTRA_FIELD(currentColor);
        KESTRA_FIELD(nextColor);
        KESTRA_FIELD(gray);
        KESTRA_FIELD(currentGray);
        KESTRA_FIELD(nextGray);
        KESTRA_FIELD(bitonal);
        KESTRA_FIELD(currentBitonal);
        KESTRA_FIELD(nextBitonal);
        KESTRA_FIELD(detectionOn);
        KESTRA_FIELD(backgroundColored);
        KESTRA_FIELD(anyColor);
        KESTRA_FIELD(unsafeBinarization);
        KESTRA_FIELD(colorThreshold, Range{1, 20});
        KESTRA_FIELD(colorSensitivity, Range{10, 50});
        KESTRA_FIELD(luminanceDependency);
        KESTRA_FIELD(binarizationThreshold, Range{1, 20});
        KESTRA_FIELD(marginTop, Range{0, 1500});
        KESTRA_FIELD(marginRight, Range{0, 1500});
        KESTRA_FIELD(marginBottom, Range{0, 1500});
        KESTRA_FIELD(marginLeft, Range{0, 1500});
        KESTRA_FIELD(detectionBaseStream);
    }
};

// Marks or deletes blank pages. The margins are ignored.
struct ProfileStreamBlankPageDetection {
    int markThres = NOT_SET;
    int deleteThres = NOT_SET;
    bool transferWhiteImgAtRemove = false;
    int sensitivity = NOT_SET;
    bool areaDependency = false;
    int marginTop = NOT_SET;
    int marginRight = NOT_SET;
    int marginBottom = NOT_SET;
    int marginLeft = NOT_SET;

    bool operator==(const ProfileStreamBlankPageDetection&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(markThres, Range{0, 100});
        KESTRA_FIELD(deleteThres, Range{0, 100});
        KESTRA_FIELD(transferWhiteImgAtRemove);
        KESTRA_FIELD(sensitivity, Range{10, 100});
        KESTRA_FIELD(areaDependency);
        KESTRA_FIELD(marginTop, Range{0, 1500});
        KESTRA_FIELD(marginRight, Range{0, 1500});
        KESTRA_FIELD(marginBottom, Range{0, 1500});
        KESTRA_FIELD(marginLeft, Range{0, 1500});
    }
};

struct ProfileSide {
    bool enabledColor = false;
    bool enabledGray = false;
    bool enabledBitonal = false;
    bool enabledStreamControl = false; // in place of the three above
    bool enabledBlankPageDetection = false;
    ProfileStreamColor color;
    ProfileStreamGray gray;
    ProfileStreamBitonal bitonal;
    ProfileStreamControl streamControl;
    ProfileStreamBlankPageDetection blankPageDetection;

    bool operator==(const ProfileSide&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(enabledColor);
        KESTRA_FIELD(enabledGray);
        KESTRA_FIELD(enabledBitonal);
        KESTRA_FIELD(enabledStreamControl);
        KESTRA_FIELD(enabledBlankPageDetection);
        KESTRA_FIELD(color);
        KESTRA_FIELD(gray);
        KESTRA_FIELD(bitonal);
        KESTRA_FIELD(streamControl);
        KESTRA_FIELD(blankPageDetection);
    }
};

} // namespace kestra
