/*
 * Builds the texts in which the simulated scanner states its name, versions and fitted options.
 * The name, serial number and firmware version are constants shared between the texts, so a change
 * made here keeps them in agreement. Nothing is stored; only the schema number comes from the
 * caller.
 */
#include "simulator/firmware/identity.h"

#include "profile/scanner_description.h"
#include "profile/text_writer.h"

namespace kestra::simulator {
namespace {

constexpr const char* NAME = "Travon";
constexpr const char* MODEL = "S120";
constexpr const char* SERIAL_NUMBER = "SIM0001";
constexpr const char* FIRMWARE_VERSION = "4.2.0";
constexpr int SHEETS_PER_MINUTE = 120;

} // namespace

std::string versionText(int schema) {
    // For schema 7 the text ends in "SIM0001 - 7 - 4.2.0".
    return std::string(NAME) + " " + MODEL + " - " + SERIAL_NUMBER + " - " + std::to_string(schema) + " - " +
           FIRMWARE_VERSION;
}

std::string versionConfigText() {
    // Designated initializers must keep the order in which the struct declares its fields, and
    // fields left out take their defaults.
    return writeRecord(VersionConfig{
        .variant = 0,
        .model = MODEL,
        .serialNumber = SERIAL_NUMBER,
        .secondOutputHopper = true,
        .dualInputHopper = true,
        .numberOfDsps = 2,
        .footswitches = true,
        .number10 = SHEETS_PER_MINUTE,
        .firmwareControlApp = FIRMWARE_VERSION,
        .firmwareMotionCtrl = "2.7.1",
        .firmwareSwitch = "1.3.0",
        .firmwareDisplay = "3.0.4",
        .firmwareDsp = "5.1.2",
        .fpgaMotionControl = "11",
        .fpgaInputControl = "12",
        .fpgaImprinterFront = "13",
        .fpgaImprinterBack = "14",
        .fpgaSwitch = "15",
        .fpgaCamFront = "16",
        .fpgaCamBack = "17",
    });
}

std::string serviceParamText() {
    return writeRecord(ServiceParamData{
        .name = NAME,
        .options = {.frontImprinter = true, .backImprinter = true, .stapleDetector = true},
    });
}

} // namespace kestra::simulator
