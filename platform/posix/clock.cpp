/*
 * Reads the system's real-time clock and breaks it down into local time.
 */
#include "platform/clock.h"

#include <ctime>

namespace kestra::platform {

LocalTime LocalTime::now() {
    timespec moment{};
    tm time{};
    clock_gettime(CLOCK_REALTIME, &moment);
    localtime_r(&moment.tv_sec, &time);
    const auto fraction = static_cast<int>(moment.tv_nsec / 1000);
    // tm counts years from 1900 and months from 0; the fraction is in whole microseconds.
    return {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, fraction};
}

// Linux's timers are that fine already.
void FineTimerResolution::request(bool) {}

} // namespace kestra::platform
