// The paper transport and its detectors.
#pragma once

#include "profile/records/common.h"

namespace kestra {

struct ProfileScanner {
    // Double-feed detection
    bool dfDetectionOnDefault = false;
    EnumDfReaction reactiontoDFDetection{NOT_SET};
    bool stopAtInput = false;
    bool continueAfterDelete = false;
    bool holdDFSheetatOutput = false;
    EnumEventsStdDfReaction deactivateEvent{NOT_SET};
    EnumEventsStdDfReaction activateEvent{NOT_SET};
    EnumEventsStdDfReaction deactivateNextEvent{NOT_SET};
    int areaStart = NOT_SET;
    int areaStop = NOT_SET;
    EnumDfVerifications dfVerifications{0};
    EnumDfSensor outerLeftSensor{NOT_SET};
    EnumDfSensor leftSensor{NOT_SET};
    EnumDfSensor centerSensor{NOT_SET};
    EnumDfSensor rightSensor{NOT_SET};
    EnumDfSensor outerRightSensor{NOT_SET};

    // Transport and hoppers
    EnumScanSpeed scanSpeed{NOT_SET};
    bool useHsStackerArm = false;
    int outputHopperOffset = NOT_SET;
    int outputHopperIncr = NOT_SET;
    EnumOutputHopperSensor outputHopperSensor{NOT_SET};
    EnumWorkingHeight workingHeight{NOT_SET};
    EnumInputHopperDownAt inputHopperDownat{NOT_SET};
    EnumEventsStdScanPause scanPauseEvent{NOT_SET};
    bool optimizeGap = false;
    int feedingGap = NOT_SET;
    int manualFeedLag = NOT_SET;
    int shorterThan = NOT_SET;
    int longerThan = NOT_SET;

    // Patch codes
    EnumReadOn readon{NOT_SET};
    int readAreaLeft = NOT_SET;
    int readAreaRight = NOT_SET;
    int readAreaStop = NOT_SET;
    int threshold = NOT_SET;
    int tracksPatchInput = NOT_SET;
    bool verifyInput = false;
    bool deletePatchcodes = false;
    bool deletePatchT = false;
    bool deletePatch2 = false;
    bool deletePatch3 = false;
    bool deletePatch1 = false;
    bool deletePatch4 = false;
    bool deletePatch6 = false;

    // Barcodes
    EnumReadOn barcodeReadon{NOT_SET};
    EnumBarcode barcode2of5i{NOT_SET};
    EnumBarcode barcodeCode39{NOT_SET};
    EnumBarcode barcodeCode128{NOT_SET};
    int barcodeThreshold = NOT_SET;
    std::string barcodeTriggerValue = UNDEFINED_TEXT;

    bool dfShowAskImages = false;

    // Staple detection
    bool enableStapleLeft = false;
    bool enableStapleRight = false;
    bool stopStapleAtInput = false;
    bool validAtOutput = false;

    // Integrity detection
    bool intDetectionOnDefault = false;
    EnumEventsStdIntReaction intDeactivateEvent = EnumEvent::NONE;
    EnumEventsStdIntReaction intActivateEvent = EnumEvent::NONE;
    EnumEventsStdIntReaction intDeactivateNextEvent = EnumEvent::NONE;
    EnumIntReaction intReactionToDetection{0};
    bool intShowAskImages = false;
    bool intContinueAfterDelete = false;
    bool intDetectW = false;
    bool intDetectH = false;
    bool intDetectSkew = false;
    bool intDetectDamage = false;
    bool intUnused0 = false;
    bool intUnused1 = false;
    EnumIntBlankPage intDetectBlankPageF = EnumIntBlankPage::OFF;
    EnumIntBlankPage intDetectBlankPageB = EnumIntBlankPage::OFF;
    int intThreshold = 40;
    int intMinFormatW = 600;
    int intMaxFormatW = 3000;
    int intMinFormatH = 600;
    int intMaxFormatH = 2200;
    int intMaxSkew = 220;
    int intUnused2 = 50;
    int intUnused3 = 0;
    int intMinDamageDepth = 30;
    int intUnused4 = 30;
    int intUnused5 = 0;
    int intDustTolerance = 1;

    int tracksPatchCam = 2;
    EnumEjectMode ejectMode{1};
    bool inputHopperUpAtIdle = false;
    bool permitBlackPages = false;

    // 2D barcodes, which are read within the image section
    EnumReadOn barcode2DReadon = EnumReadOn::NONE;
    EnumBarcode2DType barcode2D{1};
    EnumColorChannel colorChannel{1};
    int imageSectionTop = 0;
    int imageSectionLeft = 0;
    int imageSectionWidth = 750;
    int imageSectionHeight = 750;
    std::string barcode2DTriggerValue;

    int scanPauseNthSheetValue = 1;

    bool operator==(const ProfileScanner&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(dfDetectionOnDefault);
        KESTRA_FIELD(reactiontoDFDetection);
        KESTRA_FIELD(stopAtInput);
        KESTRA_FIELD(continueAfterDelete);
        KESTRA_FIELD(holdDFSheetatOutput);
        KESTRA_FIELD(deactivateEvent);
        KESTRA_FIELD(activateEvent);
        KESTRA_FIELD(deactivateNextEvent);
        KESTRA_FIELD(areaStart, Range{0, MAX_LENGTH});
        KESTRA_FIELD(areaStop, Range{0, MAX_LENGTH});
        KESTRA_FIELD(dfVerifications);
        KESTRA_FIELD(outerLeftSensor);
        KESTRA_FIELD(leftSensor);
        KESTRA_FIELD(centerSensor);
        KESTRA_FIELD(rightSensor);
        KESTRA_FIELD(outerRightSensor);
        KESTRA_FIELD(scanSpeed);
        KESTRA_FIELD(useHsStackerArm);
        KESTRA_FIELD(outputHopperOffset, Range{0, 1300});
        KESTRA_FIELD(outputHopperIncr, Range{0, 50});
        KESTRA_FIELD(outputHopperSensor);
        KESTRA_FIELD(workingHeight);
        KESTRA_FIELD(inputHopperDownat);
        KESTRA_FIELD(scanPauseEvent);
        KESTRA_FIELD(optimizeGap);
        KESTRA_FIELD(feedingGap, Range{0, 1000});
        KESTRA_FIELD(manualFeedLag, Range{1, 60});
        KESTRA_FIELD(shorterThan, Range{600, 5000});
        KESTRA_FIELD(longerThan, Range{600, 5000});
        KESTRA_FIELD(readon);
        KESTRA_FIELD(readAreaLeft, Range{0, MAX_WIDTH});
        KESTRA_FIELD(readAreaRight, Range{0, MAX_WIDTH});
        KESTRA_FIELD(readAreaStop, Range{500, 1400});
        KESTRA_FIELD(threshold, Range{0, 255});
        KESTRA_FIELD(tracksPatchInput, Range{0, 5});
        KESTRA_FIELD(verifyInput);
        KESTRA_FIELD(deletePatchcodes);
        KESTRA_FIELD(deletePatchT);
        KESTRA_FIELD(deletePatch2);
        KESTRA_FIELD(deletePatch3);
        KESTRA_FIELD(deletePatch1);
        KESTRA_FIELD(deletePatch4);
        KESTRA_FIELD(deletePatch6);
        KESTRA_FIELD(barcodeReadon);
        KESTRA_FIELD(barcode2of5i);
        KESTRA_FIELD(barcodeCode39);
        KESTRA_FIELD(barcodeCode128);
        KESTRA_FIELD(barcodeThreshold, Range{0, 255});
        KESTRA_FIELD(barcodeTriggerValue);
        KESTRA_FIELD(dfShowAskImages);
        KESTRA_FIELD(enableStapleLeft);
        KESTRA_FIELD(enableStapleRight);
        KESTRA_FIELD(stopStapleAtInput);
        KESTRA_FIELD(validAtOutput);
        KESTRA_FIELD(intDetectionOnDefault);
        KESTRA_FIELD(intDeactivateEvent);
        KESTRA_FIELD(intActivateEvent);
        KESTRA_FIELD(intDeactivateNextEvent);
        KESTRA_FIELD(intReactionToDetection);
        KESTRA_FIELD(intShowAskImages);
        KESTRA_FIELD(intContinueAfterDelete);
        KESTRA_FIELD(intDetectW);
        KESTRA_FIELD(intDetectH);
        KESTRA_FIELD(intDetectSkew);
        KESTRA_FIELD(intDetectDamage);
        KESTRA_FIELD(intUnused0);
        KESTRA_FIELD(intUnused1);
        KESTRA_FIELD(intDetectBlankPageF);
        KESTRA_FIELD(intDetectBlankPageB);
        KESTRA_FIELD(intThreshold, Range{0, 255});
        KESTRA_FIELD(intMinFormatW, Range{600, MAX_WIDTH});
        KESTRA_FIELD(intMaxFormatW, Range{600, MAX_WIDTH});
        KESTRA_FIELD(intMinFormatH, Range{600, MAX_LENGTH});
        KESTRA_FIELD(intMaxFormatH, Range{600, MAX_LENGTH});
        KESTRA_FIELD(intMaxSkew, Range{0, 220});
        KESTRA_FIELD(intUnused2, Range{0, MAX_LENGTH});
        KESTRA_FIELD(intUnused3, Range{0, MAX_WIDTH});
        KESTRA_FIELD(intMinDamageDepth, Range{0, MAX_LENGTH});
        KESTRA_FIELD(intUnused4, Range{0, MAX_WIDTH});
        KESTRA_FIELD(intUnused5, Range{0, MAX_LENGTH});
        KESTRA_FIELD(intDustTolerance, Range{0, MAX_WIDTH});
        KESTRA_FIELD(tracksPatchCam, Range{2, 16});
        KESTRA_FIELD(ejectMode);
        KESTRA_FIELD(inputHopperUpAtIdle);
        KESTRA_FIELD(permitBlackPages);
        KESTRA_FIELD(barcode2DReadon);
        KESTRA_FIELD(barcode2D);
        KESTRA_FIELD(colorChannel);
        KESTRA_FIELD(imageSectionTop, Range{0, 800});
        KESTRA_FIELD(imageSectionLeft, Range{0, MAX_WIDTH});
        KESTRA_FIELD(imageSectionWidth, Range{1, 750});
        KESTRA_FIELD(imageSectionHeight, Range{1, 750});
        KESTRA_FIELD(barcode2DTriggerValue);
        KESTRA_FIELD(scanPauseNthSheetValue, Range{1, 9999});
    }
};

} // namespace kestra
