#pragma once

#include "isis/shell/driver_paths.h"
#include "platform/ini_file.h"
#include "platform/mutex.h"
#include "platform/text.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace kestra::isis {

// The [DEBUG] keys of the driver INI file.
struct LogSettings {
    uint32_t flags = 0; // LOG_ bits
    int32_t messageFilter = 0;
    bool append = true;
    uint32_t apiLevel = 0;
    uint32_t usbLevel = 0;

    static LogSettings read(const platform::IniFile& ini);
};

// The driver's log: a file, or else the debugger's output. The file is closed after every text, so that it is complete
// when the host crashes, and can be deleted while it runs. Any thread may write.
class DriverLog {
public:
    // A longer text is cut.
    static constexpr size_t MAX_TEXT_LENGTH = 3199;

    // Opens the log with its banner, if it is on. `paths` must outlive it.
    DriverLog(const LogSettings& settings, const DriverPaths& paths);

    const LogSettings& settings() const { return m_settings; }
    bool enabled() const { return m_settings.flags != 0; }

    // The text brings its own line end.
    KESTRA_PRINTF(2, 3) void LogPrintf(const char* format, ...);
    KESTRA_PRINTF(2, 0) void LogPrintfV(const char* format, va_list arguments);

    void WriteExitLine(std::span<const uint32_t, 4> counters);

    // Tells whether a text has been written since the last call.
    bool takeWrittenMark() { return m_written.exchange(false); }

private:
    void WriteLogText(const char* text);

    const LogSettings m_settings;
    const DriverPaths& m_paths;
    platform::Mutex m_mutex{platform::LOG_LOCK}; // one text at a time
    std::atomic<bool> m_written = false;
};

} // namespace kestra::isis
