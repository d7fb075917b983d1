/*
 * Reads the local time down to the microsecond and switches the system's fine timer on and off.
 */
#include "platform/clock.h"

#include <windows.h>

#include <mmsystem.h>

namespace kestra::platform {

LocalTime LocalTime::now() {
    FILETIME universal;
    FILETIME local;
    SYSTEMTIME time;
    GetSystemTimeAsFileTime(&universal);
    FileTimeToLocalFileTime(&universal, &local);
    FileTimeToSystemTime(&local, &time);
    // A FILETIME counts steps of 100 ns: 12,345,678 of them are 1,234,567 microseconds, which
    // leaves a fraction of 234,567.
    const uint64_t microseconds = (uint64_t{local.dwHighDateTime} << 32 | local.dwLowDateTime) / 10;
    const auto fraction = static_cast<int>(microseconds % 1'000'000);
    return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, fraction};
}

// Each request for the fine timer needs one matching release with the same period.
void FineTimerResolution::request(bool fine) {
    fine ? timeBeginPeriod(1) : timeEndPeriod(1);
}

} // namespace kestra::platform
