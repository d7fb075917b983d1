#include "isis/shell/driver_log.h"

#include "isis/common/driver_init_block.h"
#include "isis/common/file_version_line.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/files.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace kestra::isis {
namespace {

constexpr const char* SECTION = "DEBUG";
constexpr int OPEN_ATTEMPTS = 5;

// The values of LogEnabled beyond 1.
constexpr int32_t LEVEL_EVERY_MESSAGE = 2;
constexpr int32_t LEVEL_ENTER_LEAVE = 3;

} // namespace

LogSettings LogSettings::read(const platform::IniFile& ini) {
    const auto setting = [&](const char* key, int32_t fallback) {
        const int32_t value = ini.integer(SECTION, key, fallback);
        ini.write(SECTION, key, std::to_string(value));
        return value;
    };
    const auto bitIf = [](bool condition, uint32_t bit) { return condition ? bit : 0; };

    LogSettings settings;
    settings.messageFilter = ini.integer(SECTION, "FilterMSG", 0);
    const int32_t level = setting("LogEnabled", 0);
    settings.append = setting("LogFileAppend", 1) != 0;
    uint32_t flags = LOG_ON | bitIf(level == LEVEL_EVERY_MESSAGE, LOG_EVERY_MESSAGE) |
                     bitIf(level >= LEVEL_ENTER_LEAVE, LOG_ENTER_LEAVE);
    flags |= bitIf(setting("LogForward", 1) != 0, LOG_FORWARD);
    flags |= bitIf(setting("LogSaveRestore", 1) != 0, LOG_SAVE_RESTORE);
    settings.apiLevel = static_cast<uint32_t>(std::max(setting("LogKesApiLevel", 1), 0));
    settings.usbLevel = static_cast<uint32_t>(std::max(setting("LogKesUsbLevel", 0), 0));
    flags |= bitIf(settings.apiLevel > 0 || settings.usbLevel > 0, LOG_API);
    flags |= bitIf(setting("LogImages", 0) != 0, LOG_IMAGES);
    settings.flags = bitIf(level != 0, flags);

    for (const char* obsolete : {"LogFileEx", "LogKesApi"})
        ini.remove(SECTION, obsolete);
    return settings;
}

DriverLog::DriverLog(const LogSettings& settings, const DriverPaths& paths) : m_settings(settings), m_paths(paths) {
    if (!enabled())
        return;

    std::error_code ignored;
    if (!settings.append && !paths.logFile.empty())
        std::filesystem::remove(platform::toPath(paths.logFile), ignored);

    const auto now = platform::LocalTime::now();
    LogPrintf("++++++++++++++++++++++++ %4d-%02d-%02d %02d:%02d:%02d ++++++++++++++++++++\r\n", now.year, now.month,
              now.day, now.hour, now.minute, now.second);
    for (const std::string& file : {paths.hostFile, paths.driverFile, paths.iniFile})
        LogPrintf("%s", FileVersionLine(file).c_str());
}

void DriverLog::LogPrintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    LogPrintfV(format, arguments);
    va_end(arguments);
}

void DriverLog::LogPrintfV(const char* format, va_list arguments) {
    std::array<char, MAX_TEXT_LENGTH + 1> text;
    if (!enabled() || std::vsnprintf(text.data(), text.size(), format, arguments) <= 0)
        return;
    WriteLogText(text.data());
    m_written = true;
}

void DriverLog::WriteExitLine(std::span<const uint32_t, 4> counters) {
    const auto now = platform::LocalTime::now();
    LogPrintf("++++++++++++++++++++++++ EXIT: %s %02d:%02d:%02d ++(%u+%u)++(%u+%u)++++++\r\n",
              m_paths.driverName.c_str(), now.hour, now.minute, now.second, counters[0], counters[1], counters[2],
              counters[3]);
}

void DriverLog::WriteLogText(const char* text) {
    const platform::Lock lock(m_mutex);
    if (m_paths.logFile.empty())
        return platform::debugOutput(text);

    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        if (std::ofstream file(platform::toPath(m_paths.logFile), std::ios::app | std::ios::binary); file) {
            file << text;
            return;
        }
    }
    platform::debugOutput("KesZ31Isis: Unable to write to logfile\r\n");
}

} // namespace kestra::isis
