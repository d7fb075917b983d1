/*
 * Fills a Settings from the INI file through the services of the shell's block. Each member's
 * initial value goes into the call as the default, so a key that is not in the file keeps it. The
 * integers follow one table, while the page size, whose default depends on the language, and the
 * endorser text are read on their own.
 */
#include "isis/common/settings.h"

#include <algorithm>
#include <array>

namespace kestra::isis {
namespace {

constexpr const char* DEFAULT_PAGE_SIZE_KEY = "DefaultPageSize";
constexpr size_t ENDORSER_MAPPING_SIZE = 256;

// Ties an INI key to its member of Settings. Without a range the limits are those of int32_t, and
// clamping changes nothing.
struct Key {
    const char* name;
    int32_t Settings::*value;
    int32_t minimum = INT32_MIN;
    int32_t maximum = INT32_MAX;
};

constexpr Key KEYS[] = {
    {"MaxBuffers", &Settings::maxBuffers, 4, 10},
    {"KesApiImageQueue", &Settings::kesApiImageQueue, 0, 512},
    {"MemoryMargin_MB", &Settings::memoryMarginMB, 100, 1000},
    {"Scan_Timeout", &Settings::scanTimeout},
    {"MultiStreamWinMax", &Settings::multiStreamWinMax, 1, 3},
    {"ManualfeedDef", &Settings::manualfeedDef},
    {"ManualfeedTimeout", &Settings::manualfeedTimeout},
    {"BlankPageMode", &Settings::blankPageMode},
    {"EnableSnipping", &Settings::enableSnipping},
    {"AutoForward_BarData", &Settings::autoForwardBarData},
    {"BrightnessLight_BW", &Settings::brightnessLight},
    {"BrightnessNorm_BW", &Settings::brightnessNorm},
    {"BrightnessDark_BW", &Settings::brightnessDark},
    {"ForwardEndorserEveryPage", &Settings::forwardEndorserEveryPage},
    {"EndorserMode", &Settings::endorserMode},
    {"Feeder_Dazurada", &Settings::feederDazurada},
    {"ReportErrorTwice", &Settings::reportErrorTwice},
    {"ForwardToNext", &Settings::forwardToNext},
    {"Ignore_PIX_TAG_RESTORE_FILExx_Error", &Settings::ignoreRestoreError},
    {"ReportedTagTableLength", &Settings::reportedTagTableLength},
};

constexpr const char* OBSOLETE_KEYS[] = {"Ignore_EndorserString", "UI_Select",           "ShowFeederSelect",
                                         "ShowHopperSelect",      "ShowFrontRearSelect", "Show_FeederSelect",
                                         "Show_HopperSelect",     "Show_FrontRearSelect"};

} // namespace

Settings ReadSettings(const DriverInitBlock& block) {
    Settings settings;
    settings.defaultPageSize = readDefaultPageSize(block);
    for (const Key& key : KEYS) {
        int32_t& value = settings.*key.value;
        block.iniInt(key.name, &value, IniMode::Read);
        // Comes after the read, which has already written the value back, so the file keeps what
        // it held: MaxBuffers=50 stays there and counts as 10 here.
        value = std::clamp(value, key.minimum, key.maximum);
    }

    for (const char* key : OBSOLETE_KEYS) {
        int32_t unused = 0;
        block.iniInt(key, &unused, IniMode::Delete);
    }

    std::array<char, ENDORSER_MAPPING_SIZE> mapping;
    // The buffer starts uninitialized and must hold the default before iniString reads it. Its 256
    // bytes include the NUL.
    platform::copyText(mapping, settings.endorserMapping);
    block.iniString("EndorserMapping", mapping.data(), mapping.size(), IniMode::Read);
    settings.endorserMapping = mapping.data();
    return settings;
}

int32_t readDefaultPageSize(const DriverInitBlock& block) {
    // Replaces the member's own default: 12 for English, 2 for every other language.
    int32_t pageSize = block.languageId == LANGUAGE_ENGLISH ? PAGE_SIZE_LETTER : PAGE_SIZE_A4;
    block.iniInt(DEFAULT_PAGE_SIZE_KEY, &pageSize, IniMode::Read);
    return pageSize;
}

void writeDefaultPageSize(const DriverInitBlock& block, int32_t pageSize) {
    // Goes into the driver section. A value for the running host program in the override section
    // still wins at the next read.
    block.iniInt(DEFAULT_PAGE_SIZE_KEY, &pageSize, IniMode::Write);
}

} // namespace kestra::isis
