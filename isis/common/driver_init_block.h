// How the shell and the bridge meet: the bridge's three exports, and the record that the shell hands to it.
#pragma once

#include "isis/common/isis.h"
#include "platform/text.h"

#include <cstddef>
#include <cstdint>

namespace kestra::isis {

// The size of every path and name buffer, with its NUL.
constexpr size_t PATH_SIZE = 260;

constexpr uint32_t LANGUAGE_ENGLISH = 9;

// The bits of `logFlags`. All are clear while the log is off.
constexpr uint32_t LOG_ON = 0x1;
constexpr uint32_t LOG_FORWARD = 0x2;
constexpr uint32_t LOG_EVERY_MESSAGE = 0x10000;
constexpr uint32_t LOG_ENTER_LEAVE = 0x20000;
constexpr uint32_t LOG_SAVE_RESTORE = 0x40000;
constexpr uint32_t LOG_API = 0x80000;
constexpr uint32_t LOG_IMAGES = 0x100000;

// What to do with a key of the driver INI file. The override section holds the values for the running host program.
enum class IniMode : int32_t {
    Read = 0,          // from the driver section, where the value is written back, and then from the override section
    Write = 1,         // into the driver section
    WriteOverride = 2, // into the override section
    Delete = 3,        // from both
    ReadOnly = 4,      // like Read, but writes nothing; for texts only
};

// The shell owns the block, which stays valid from KesZ31_Init until KesZ31_DeInit. No service lets an exception out.
// Any thread may call `logPrintf`; the other services belong to the host's thread.
struct DriverInitBlock {
    static constexpr uint32_t VERSION = 3;

    uint32_t size = sizeof(DriverInitBlock);
    uint32_t version = VERSION;
    uint32_t languageId = 0; // a primary language id of Windows
    uint32_t logFlags = 0;
    uint32_t reserved = 0;

    const char* iniSection = nullptr;
    const char* logFolder = nullptr; // ends in a backslash
    char* driverName = nullptr;      // PATH_SIZE bytes, which the bridge may overwrite
    const char* setscanIniPath = nullptr;
    const char* driverIniPath = nullptr;
    const char* const* pageSizeNames = nullptr; // the bridge's; ends with an empty text
    void* languageModule = nullptr;

    // Searches the driver's folders, and returns a handle for a platform::Module to own, or null. `extension` may be
    // null. So may `path`, which otherwise has PATH_SIZE bytes and gets the file that was loaded.
    void* (*loadLibrary)(const char* name, const char* extension, char* path, int32_t logFailure) = nullptr;

    // Appends to the driver's log. The text brings its own line end.
    KESTRA_PRINTF(1, 2) void (*logPrintf)(const char* format, ...) = nullptr;

    // These bracket a call of a next driver, whose time the trace shows apart.
    void (*timerStart)() = nullptr;
    void (*timerStop)() = nullptr;

    // Each text lasts until the next call of the same function. `result` is the word of a Status.
    const char* (*messageName)(uint32_t message) = nullptr;
    const char* (*messageTrace)(uint32_t message, Param p1, Param p2, int32_t result) = nullptr;

    // `value` holds the default of a read, or what is to be written. Both answer 1.
    int32_t (*iniInt)(const char* key, int32_t* value, IniMode mode) = nullptr;
    int32_t (*iniString)(const char* key, char* value, uint32_t size, IniMode mode) = nullptr;

    // Writes the text of `error`, minus an error number of which 16 bits count, in the user's language.
    void (*errorText)(int32_t error, char* buffer, uint32_t size) = nullptr;

    uint32_t apiLogLevel = 0;
    uint32_t usbLogLevel = 0;

    // For the log's exit line. The bridge counts in the last how often its last use has ended.
    uint32_t counters[4] = {};
};
static_assert(sizeof(void*) != 4 || sizeof(DriverInitBlock) == 108);

// What KesZ31_ImageProcessing answers to the PIX_DRV_EDRIVER that ends the last use: the shell then unloads it.
constexpr Status LAST_USE_ENDED = Status::value(1);

extern "C" {

// Not 0 when the bridge accepts the block.
int32_t KesZ31_Init(DriverInitBlock* block);

// Ends everything. The shell calls it before it frees the library, even when KesZ31_Init refused or never ran.
int32_t KesZ31_DeInit();

DriverFunction KesZ31_ImageProcessing;
}

} // namespace kestra::isis
