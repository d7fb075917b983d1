#include "TW_DS/log.h"

#include "platform/files.h"
#include "platform/library.h"
#include "platform/mutex.h"

#define SPDLOG_NO_TLS
#include <spdlog/sinks/basic_file_sink.h>

namespace kestra::twain {
namespace {

// The log comes after every other lock.
struct LogMutex : platform::Mutex {
    LogMutex() : Mutex(platform::LOG_LOCK) {}
};

struct OpenLog {
    OpenLog(const std::filesystem::path& file, Severity lowest) : sink(platform::toText(file)), threshold(lowest) {
        sink.set_pattern("%Y%m%d %H:%M:%S.%f %7n: %v");
    }

    spdlog::sinks::basic_file_sink<LogMutex> sink;
    Severity threshold;
};

constinit platform::Resident<OpenLog> openLog;

} // namespace

LogFile::LogFile(const std::filesystem::path& file, Severity threshold) {
    try {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        openLog.create(file, threshold);
    } catch (const spdlog::spdlog_ex&) {
        // There is nowhere to say so, and scanning matters more.
    }
}

LogFile::~LogFile() {
    openLog.destroy();
}

bool isLogged(Severity severity) {
    return openLog && severity >= openLog->threshold;
}

void writeLogRecord(Severity severity, std::string_view text) noexcept {
    static constexpr const char* NAMES[] = {"trace", "debug", "info", "warning", "error", "fatal"};
    if (!openLog)
        return;
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    try {
        // The library's own level names differ from ours, which therefore travel as the logger's name.
        openLog->sink.log({NAMES[static_cast<int>(severity)], spdlog::level::info, {text.data(), text.size()}});
        openLog->sink.flush();
    } catch (const std::exception&) {
        // A full disk must not stop a scan.
    }
}

} // namespace kestra::twain
