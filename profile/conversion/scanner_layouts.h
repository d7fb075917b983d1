// The scanner record of older schemas, which also held the function keys.
#pragma once

#include "profile/conversion/layout_parts.h"
#include "profile/records/general.h"
#include "profile/records/scanner.h"

namespace kestra {

// The members of all scanner layouts, and the runs of items that they share. dfVerifications starts at 0.
struct StoredScanner : ProfileScanner, ProfileGeneral {
    // Both base classes bring a field list of their own, so the name fields would be ambiguous in
    // StoredScanner; the layouts below avoid this by declaring theirs. The quickAccess members
    // come from ProfileGeneral.
    static void doubleFeedReactionFields(auto& self, auto&& visit) {
        KESTRA_FIELD(dfDetectionOnDefault);
        KESTRA_FIELD(reactiontoDFDetection);
        KESTRA_FIELD(stopAtInput);
        KESTRA_FIELD(continueAfterDelete);
        KESTRA_FIELD(holdDFSheetatOutput);
    }

    static void doubleFeedScopeFields(auto& self, auto&& visit) {
        KESTRA_FIELD(deactivateEvent);
        KESTRA_FIELD(activateEvent);
        KESTRA_FIELD(deactivateNextEvent);
        KESTRA_FIELD(areaStart);
        KESTRA_FIELD(areaStop);
    }

    static void threeSensorFields(auto& self, auto&& visit) {
        KESTRA_FIELD(leftSensor);
        KESTRA_FIELD(centerSensor);
        KESTRA_FIELD(rightSensor);
    }

    // Puts the outer sensors around the three inner ones. dfVerifications leads this run in
    // schemas 66 and 68 but stands at the end of the record in ProfileScanner59.
    static void fiveSensorFields(auto& self, auto&& visit) {
        KESTRA_FIELD(dfVerifications);
        KESTRA_FIELD(outerLeftSensor);
        threeSensorFields(self, visit);
        KESTRA_FIELD(outerRightSensor);
    }

    // Kept apart from feedingFields because the order of the two runs changes: the keys come
    // before it up to ProfileScanner66 and after it in ProfileScanner68.
    static void functionKeyFields(auto& self, auto&& visit) {
        KESTRA_FIELD(quickAccess1);
        KESTRA_FIELD(quickAccess2);
        KESTRA_FIELD(quickAccess3);
        KESTRA_FIELD(quickAccess4);
    }

    static void feedingFields(auto& self, auto&& visit) {
        KESTRA_FIELD(workingHeight);
        KESTRA_FIELD(inputHopperDownat);
        KESTRA_FIELD(scanPauseEvent);
        KESTRA_FIELD(optimizeGap);
        KESTRA_FIELD(feedingGap);
        KESTRA_FIELD(manualFeedLag);
        KESTRA_FIELD(shorterThan);
        KESTRA_FIELD(longerThan);
    }

    static void outputHopperFields(auto& self, auto&& visit) {
        KESTRA_FIELD(outputHopperOffset);
        KESTRA_FIELD(outputHopperIncr);
    }

    // Stops before readAreaStop, since the layouts up to ProfileScanner55 go straight on to
    // threshold.
    static void patchAreaFields(auto& self, auto&& visit) {
        KESTRA_FIELD(readon);
        KESTRA_FIELD(readAreaLeft);
        KESTRA_FIELD(readAreaRight);
    }

    // The patches are not in numerical order, and the order is part of the layout. A sorted list
    // would still compile, as the flags do not differ in type, but it would give stored flags to
    // the wrong patches.
    static void patchDeletionFields(auto& self, auto&& visit) {
        KESTRA_FIELD(deletePatchcodes);
        KESTRA_FIELD(deletePatchT);
        KESTRA_FIELD(deletePatch2);
        KESTRA_FIELD(deletePatch3);
        KESTRA_FIELD(deletePatch1);
        KESTRA_FIELD(deletePatch4);
        KESTRA_FIELD(deletePatch6);
    }

    static void barcodeFields(auto& self, auto&& visit) {
        KESTRA_FIELD(barcodeReadon);
        KESTRA_FIELD(barcode2of5i);
        KESTRA_FIELD(barcodeCode39);
        KESTRA_FIELD(barcodeCode128);
        KESTRA_FIELD(barcodeThreshold);
        KESTRA_FIELD(barcodeTriggerValue);
    }
};

struct ProfileScanner15 : StoredScanner {
    // Split off so that ProfileScanner40 can put stopAtInput in front of continueAfterDelete. It
    // is a static template, so a layout that does not derive from this struct can pass itself as
    // self.
    static void trailingFields(auto& self, auto&& visit) {
        KESTRA_FIELD(continueAfterDelete);
        doubleFeedScopeFields(self, visit);
        threeSensorFields(self, visit);
        KESTRA_FIELD(scanSpeed);
        functionKeyFields(self, visit);
        feedingFields(self, visit);
        patchAreaFields(self, visit);
        KESTRA_FIELD(threshold);
        patchDeletionFields(self, visit);
    }

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(reactiontoDFDetection);
        trailingFields(self, visit);
    }
};

struct ProfileScanner40 : StoredScanner {
    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(reactiontoDFDetection);
        KESTRA_FIELD(stopAtInput);
        ProfileScanner15::trailingFields(self, visit);
    }
};

struct ProfileScanner48 : StoredScanner {
    static void fields(auto& self, auto&& visit) {
        // The older list is called with this layout's self, so its items land in this object.
        ProfileScanner40::fields(self, visit);
        barcodeFields(self, visit);
    }
};

struct ProfileScanner55 : StoredScanner {
    // Visited by this layout alone, between stopAtInput and continueAfterDelete. ProfileScanner59
    // does without it and has holdDFSheetatOutput after continueAfterDelete.
    bool scanner55Flag = false;

    // The run that schemas 55, 59 and 66 share, so a change here affects three layouts at once. It
    // ends with the patch area, which lets the later two go on with readAreaStop.
    static void middleFields(auto& self, auto&& visit) {
        KESTRA_FIELD(scanSpeed);
        KESTRA_FIELD(useHsStackerArm);
        functionKeyFields(self, visit);
        feedingFields(self, visit);
        outputHopperFields(self, visit);
        patchAreaFields(self, visit);
    }

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(reactiontoDFDetection);
        KESTRA_FIELD(stopAtInput);
        KESTRA_FIELD(scanner55Flag);
        KESTRA_FIELD(continueAfterDelete);
        doubleFeedScopeFields(self, visit);
        threeSensorFields(self, visit);
        middleFields(self, visit);
        KESTRA_FIELD(threshold);
        patchDeletionFields(self, visit);
        barcodeFields(self, visit);
    }
};

struct ProfileScanner59 : StoredScanner {
    static void fields(auto& self, auto&& visit) {
        doubleFeedReactionFields(self, visit);
        doubleFeedScopeFields(self, visit);
        threeSensorFields(self, visit);
        ProfileScanner55::middleFields(self, visit);
        KESTRA_FIELD(readAreaStop);
        KESTRA_FIELD(threshold);
        patchDeletionFields(self, visit);
        barcodeFields(self, visit);
        // The last item of this layout, away from the sensors. It starts at 0 and not at NOT_SET,
        // so it has a value even before it is read.
        KESTRA_FIELD(dfVerifications);
    }
};

// Against ProfileScanner59, the outer sensors and tracksPatchInput are new, and dfVerifications
// has moved from the end to the front of the sensors.
struct ProfileScanner66 : StoredScanner {
    static void fields(auto& self, auto&& visit) {
        doubleFeedReactionFields(self, visit);
        doubleFeedScopeFields(self, visit);
        fiveSensorFields(self, visit);
        ProfileScanner55::middleFields(self, visit);
        KESTRA_FIELD(readAreaStop);
        KESTRA_FIELD(threshold);
        KESTRA_FIELD(tracksPatchInput);
        patchDeletionFields(self, visit);
        barcodeFields(self, visit);
    }
};

// middleFields does not fit here, because the hopper items, now with outputHopperSensor, come
// before the feeding run and the keys after it. The keys still belong to the scanner record, so
// accessFunctionButtons is visited here, right behind them.
struct ProfileScanner68 : StoredScanner {
    static void fields(auto& self, auto&& visit) {
        doubleFeedReactionFields(self, visit);
        doubleFeedScopeFields(self, visit);
        fiveSensorFields(self, visit);
        KESTRA_FIELD(scanSpeed);
        KESTRA_FIELD(useHsStackerArm);
        outputHopperFields(self, visit);
        KESTRA_FIELD(outputHopperSensor);
        feedingFields(self, visit);
        functionKeyFields(self, visit);
        KESTRA_FIELD(accessFunctionButtons);
        patchAreaFields(self, visit);
        KESTRA_FIELD(readAreaStop);
        KESTRA_FIELD(threshold);
        KESTRA_FIELD(tracksPatchInput);
        KESTRA_FIELD(verifyInput);
        patchDeletionFields(self, visit);
        barcodeFields(self, visit);
    }
};

} // namespace kestra
