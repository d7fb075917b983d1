#pragma once

#include "platform/text.h"

#include <chrono>

namespace kestra::platform {

// A moment on the wall clock, in the machine's time zone.
struct LocalTime {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    static LocalTime now();

    int millisecond() const { return microsecond / 1000; }

    // The form in the names of object files and image dumps: 03-03-2023_10-04-05-006.
    std::string fileStamp() const {
        return formatText("%02d-%02d-%02d_%02d-%02d-%02d-%03d", day, month, year, hour, minute, second, millisecond());
    }

    // The same calendar reading on a time line without zones, for arithmetic.
    std::chrono::local_time<std::chrono::microseconds> timePoint() const {
        using namespace std::chrono;
        return local_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute) + seconds(second) +
               microseconds(microsecond);
    }
};

// While one exists, sleeps are accurate to a millisecond.
class FineTimerResolution {
public:
    FineTimerResolution() { request(true); }
    ~FineTimerResolution() { request(false); }
    FineTimerResolution(const FineTimerResolution&) = delete;
    FineTimerResolution& operator=(const FineTimerResolution&) = delete;

private:
    static void request(bool fine);
};

} // namespace kestra::platform
