/*
 * Writes one block of log lines from two records that were read from the scanner earlier, one with
 * version data and one with service data. Identity and fitted parts come first, then firmware and
 * FPGA versions. The variant in the version record decides which lines about imprinters and other
 * options appear in between. Nothing is asked of the scanner here.
 */
#include "TW_DS/scanner/description_log.h"

#include "TW_DS/log.h"

namespace kestra::twain {

void logScannerDescription(const VersionConfig& version, const ServiceParamData& service) {
    logInfo("Scanner              ", service.name, " ", version.model);
    logInfo("Serial Number        ", version.serialNumber);
    logInfo("Number of DSPs       ", version.numberOfDsps);
    logInfo("Footswitches         ", version.footswitches);
    logInfo("HD-Imprinter         ", version.hdImprinter);
    // Variant 0 takes its imprinters from the service options and has sensor and hopper lines too.
    // Variants 1 and 2 take the imprinter types from another part of the service data. For a
    // different variant, say 3, the log goes straight from the HD-Imprinter to the firmware.
    if (version.variant == 0) {
        logInfo("Front Imprinter      ", service.options.frontImprinter);
        logInfo("Back Imprinter       ", service.options.backImprinter);
        logInfo("Angle Sensor         ", service.options.angleSensor);
        logInfo("Staple Detector      ", service.options.stapleDetector);
        logInfo("2nd Output Hopper    ", version.secondOutputHopper);
        logInfo("Dual Input Hopper    ", version.dualInputHopper);
        logInfo("Paper Path Elevation ", version.paperPathElevation);
    } else if (version.variant == 1 || version.variant == 2) {
        logInfo("Front Imprinter      ", service.imprinters.frontImprinterType);
        logInfo("Back Imprinter       ", service.imprinters.backImprinterType);
    }
    logInfo("Firmware ControlApp  ", version.firmwareControlApp);
    logInfo("Firmware MotionCtrl  ", version.firmwareMotionCtrl);
    logInfo("Firmware Switch      ", version.firmwareSwitch);
    logInfo("Firmware Display     ", version.firmwareDisplay);
    logInfo("Firmware DSP         ", version.firmwareDsp);
    logInfo("FPGA MotionControl   ", version.fpgaMotionControl);
    logInfo("FPGA InputControl    ", version.fpgaInputControl);
    logInfo("FPGA Imprinter F.    ", version.fpgaImprinterFront);
    logInfo("FPGA Imprinter B.    ", version.fpgaImprinterBack);
    logInfo("FPGA Switch          ", version.fpgaSwitch);
    logInfo("FPGA Cam Front       ", version.fpgaCamFront);
    logInfo("FPGA Cam Back        ", version.fpgaCamBack);
}

} // namespace kestra::twain
