// The two texts in which a scanner describes itself. They have no header: see readRecord() and writeRecord().
// A field that the host has no use for is named after its position.
#pragma once

#include "profile/records/common.h"

namespace kestra {

struct VersionConfig {
    int variant = NOT_SET; // 0 tells its imprinters in ServiceParamOptions, 1 and 2 in ServiceParamImprinters
    std::string model = UNDEFINED_TEXT;
    std::string serialNumber = UNDEFINED_TEXT;
    bool secondOutputHopper = false;
    bool dualInputHopper = false;
    bool paperPathElevation = false;
    bool hdImprinter = false;
    int numberOfDsps = NOT_SET;
    bool footswitches = false;
    int number10 = NOT_SET;
    bool flag11 = false;
    bool flag12 = false;
    int number13 = NOT_SET;
    int number14 = NOT_SET;
    int number15 = NOT_SET;
    std::string firmwareControlApp = UNDEFINED_TEXT;
    std::string firmwareMotionCtrl = UNDEFINED_TEXT;
    std::string firmwareSwitch = UNDEFINED_TEXT;
    std::string firmwareDisplay = UNDEFINED_TEXT;
    std::string firmwareDsp = UNDEFINED_TEXT;
    int number21 = NOT_SET;
    int number22 = NOT_SET;
    std::string text23 = UNDEFINED_TEXT;
    int number24 = NOT_SET;
    int number25 = NOT_SET;
    std::string fpgaMotionControl = UNDEFINED_TEXT;
    std::string fpgaInputControl = UNDEFINED_TEXT;
    std::string fpgaImprinterFront = UNDEFINED_TEXT;
    std::string fpgaImprinterBack = UNDEFINED_TEXT;
    std::string fpgaSwitch = UNDEFINED_TEXT;
    std::string fpgaCamFront = UNDEFINED_TEXT;
    std::string fpgaCamBack = UNDEFINED_TEXT;
    bool flag33 = false;

    bool operator==(const VersionConfig&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(variant);
        KESTRA_FIELD(model);
        KESTRA_FIELD(serialNumber);
        KESTRA_FIELD(secondOutputHopper);
        KESTRA_FIELD(dualInputHopper);
        KESTRA_FIELD(paperPathElevation);
        KESTRA_FIELD(hdImprinter);
        KESTRA_FIELD(numberOfDsps);
        KESTRA_FIELD(footswitches);
        KESTRA_FIELD(number10);
        KESTRA_FIELD(flag11);
        KESTRA_FIELD(flag12);
        KESTRA_FIELD(number13);
        KESTRA_FIELD(number14);
        KESTRA_FIELD(number15);
        KESTRA_FIELD(firmwareControlApp);
        KESTRA_FIELD(firmwareMotionCtrl);
        KESTRA_FIELD(firmwareSwitch);
        KESTRA_FIELD(firmwareDisplay);
        KESTRA_FIELD(firmwareDsp);
        KESTRA_FIELD(number21);
        KESTRA_FIELD(number22);
        KESTRA_FIELD(text23);
        KESTRA_FIELD(number24);
        KESTRA_FIELD(number25);
        KESTRA_FIELD(fpgaMotionControl);
        KESTRA_FIELD(fpgaInputControl);
        KESTRA_FIELD(fpgaImprinterFront);
        KESTRA_FIELD(fpgaImprinterBack);
        KESTRA_FIELD(fpgaSwitch);
        KESTRA_FIELD(fpgaCamFront);
        KESTRA_FIELD(fpgaCamBack);
        KESTRA_FIELD(flag33);
    }
};

struct ServiceParamOptions {
    int number1 = NOT_SET;
    int number2 = NOT_SET;
    int number3 = NOT_SET;
    int number4 = NOT_SET;
    int number5 = NOT_SET;
    int number6 = NOT_SET;
    int number7 = NOT_SET;
    int number8 = NOT_SET;
    bool flag9 = false;
    int number10 = NOT_SET;
    bool frontImprinter = false;
    bool backImprinter = false;
    bool angleSensor = false;
    bool stapleDetector = false;
    int number15 = NOT_SET;

    bool operator==(const ServiceParamOptions&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(number1);
        KESTRA_FIELD(number2);
        KESTRA_FIELD(number3);
        KESTRA_FIELD(number4);
        KESTRA_FIELD(number5);
        KESTRA_FIELD(number6);
        KESTRA_FIELD(number7);
        KESTRA_FIELD(number8);
        KESTRA_FIELD(flag9);
        KESTRA_FIELD(number10);
        KESTRA_FIELD(frontImprinter);
        KESTRA_FIELD(backImprinter);
        KESTRA_FIELD(angleSensor);
        KESTRA_FIELD(stapleDetector);
        KESTRA_FIELD(number15);
    }
};

struct ServiceParamImprinters {
    int number1 = NOT_SET;
    int frontImprinterType = NOT_SET;
    int backImprinterType = NOT_SET;

    bool operator==(const ServiceParamImprinters&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(number1);
        KESTRA_FIELD(frontImprinterType);
        KESTRA_FIELD(backImprinterType);
    }
};

struct ServiceParamData {
    std::string name = UNDEFINED_TEXT;
    bool flag2 = false;
    int number3 = NOT_SET;
    int number4 = NOT_SET;
    int number5 = NOT_SET;
    int number6 = NOT_SET;
    int number7 = NOT_SET;
    int number8 = NOT_SET;
    int number9 = NOT_SET;
    int number10 = NOT_SET;
    ServiceParamOptions options;
    ServiceParamImprinters imprinters;

    bool operator==(const ServiceParamData&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(name);
        KESTRA_FIELD(flag2);
        KESTRA_FIELD(number3);
        KESTRA_FIELD(number4);
        KESTRA_FIELD(number5);
        KESTRA_FIELD(number6);
        KESTRA_FIELD(number7);
        KESTRA_FIELD(number8);
        KESTRA_FIELD(number9);
        KESTRA_FIELD(number10);
        KESTRA_FIELD(options);
        KESTRA_FIELD(imprinters);
    }
};

} // namespace kestra
