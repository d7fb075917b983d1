// The bridge's keys of the driver INI file. docs/isis.md says what each one does.
#pragma once

#include "isis/common/driver_init_block.h"

#include <cstdint>
#include <string>

namespace kestra::isis {

// Indexes into the list of page sizes.
constexpr int32_t PAGE_SIZE_A4 = 2;
constexpr int32_t PAGE_SIZE_LETTER = 12;
constexpr int32_t PAGE_SIZE_COUNT = 16;

// Each member starts as the default of its key. Only those with a range in their comment are known to be within one.
struct Settings {
    int32_t defaultPageSize = PAGE_SIZE_A4; // Letter is the default for English
    int32_t maxBuffers = 10;                // 4 to 10
    int32_t kesApiImageQueue = 0;           // 0 to 512
    int32_t memoryMarginMB = 500;           // 100 to 1000
    int32_t scanTimeout = 30;               // in seconds
    int32_t multiStreamWinMax = 3;          // 1 to 3
    int32_t manualfeedDef = 0;
    int32_t manualfeedTimeout = 30; // in seconds
    int32_t blankPageMode = 0;
    int32_t enableSnipping = 0;
    int32_t autoForwardBarData = 2;
    int32_t brightnessLight = 150;
    int32_t brightnessNorm = 200;
    int32_t brightnessDark = 220;
    int32_t forwardEndorserEveryPage = 0;
    int32_t endorserMode = 0;
    int32_t feederDazurada = 0;
    int32_t reportErrorTwice = 0;
    int32_t forwardToNext = 1;
    int32_t ignoreRestoreError = 1;
    int32_t reportedTagTableLength = 0;
    std::string endorserMapping = "FRONT,BACK";

    uint64_t memoryMarginBytes() const { return static_cast<uint64_t>(memoryMarginMB) << 20; }

    // In the unit of TAG_MAXTIME, and wide enough for any value in the file.
    int64_t scanTimeoutTenths() const { return int64_t{scanTimeout} * 10; }
};

// Reads every key, which writes it back, and deletes those that earlier versions used.
Settings ReadSettings(const DriverInitBlock& block);

// The one key that the shell's configuration dialog shares with the bridge.
int32_t readDefaultPageSize(const DriverInitBlock& block);
void writeDefaultPageSize(const DriverInitBlock& block, int32_t pageSize);

} // namespace kestra::isis
