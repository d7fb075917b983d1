#pragma once

#include "isis/common/driver_init_block.h"
#include "platform/module.h"
#include "tests/support/recorder.h"
#include "tests/support/sandbox.h"

#include <ostream>
#include <string>

namespace kestra::isis {

// For the messages of failed expectations.
inline void PrintTo(const Status& status, std::ostream* out) {
    *out << platform::formatText("status %08X", static_cast<uint32_t>(status.word()));
}

// The shell's services, for tests that build the bridge's classes themselves: every setting has its default, and the
// log is kept line by line. Have only one at a time.
struct ShellStandIn {
    ShellStandIn() {
        lines.clear();
        block.logFlags = LOG_ON;
        block.logPrintf = logPrintf;
        block.iniInt = [](const char*, int32_t*, IniMode) { return 1; };
        block.iniString = [](const char*, char*, uint32_t, IniMode) { return 1; };
        block.loadLibrary = [](const char* name, const char*, char*, int32_t) {
            return platform::Module::load(test::binaryFolder() / name).release();
        };
    }

    static void awaitLine(std::string_view part) {
        lines.waitFor([&](const std::string& line) { return line.find(part) != line.npos; });
    }

    KESTRA_PRINTF(1, 2) static void logPrintf(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        lines.add(platform::formatTextV(format, arguments));
        va_end(arguments);
    }

    static inline test::Recorder<std::string> lines;
    DriverInitBlock block;
};

} // namespace kestra::isis
