// The data source's log. Any thread may write to it; without a LogFile the records are dropped unformatted.
#pragma once

#include "platform/guard.h"

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <type_traits>

namespace kestra::twain {

enum class Severity { Trace, Debug, Info, Warning, Error, Fatal };

// While one exists, the records from `threshold` up are appended to the file. Nobody may be logging while it is created
// or destroyed. The folder is created if need be; a file that cannot be opened leaves the source without a log.
class LogFile {
public:
    LogFile(const std::filesystem::path& file, Severity threshold);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
};

bool isLogged(Severity severity);

// Writes a record whatever the threshold.
void writeLogRecord(Severity severity, std::string_view text) noexcept;

// Writes the parts one after the other, as a stream would. Bytes come out as numbers, and flags as 0 or 1.
template <class... Parts>
void logAt(Severity severity, const Parts&... parts) {
    if (!isLogged(severity))
        return;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    const auto append = [&]<class Part>(const Part& part) {
        if constexpr (std::is_same_v<Part, uint8_t> || std::is_same_v<Part, int8_t>)
            text << +part;
        else
            text << part;
    };
    (append(parts), ...);
    writeLogRecord(severity, text.view());
}

void logTrace(const auto&... parts) {
    logAt(Severity::Trace, parts...);
}

void logDebug(const auto&... parts) {
    logAt(Severity::Debug, parts...);
}

void logInfo(const auto&... parts) {
    logAt(Severity::Info, parts...);
}

void logWarning(const auto&... parts) {
    logAt(Severity::Warning, parts...);
}

void logError(const auto&... parts) {
    logAt(Severity::Error, parts...);
}

// What a guard of the data source caught.
inline void logFault(const platform::Fault& fault) {
    logError("Unexpected failure: ", fault.what());
}

} // namespace kestra::twain
