#pragma once

#include "isis/shell/driver_log.h"
#include "isis/shell/message_trace.h"
#include "platform/clock.h"

#include <functional>
#include <string>

namespace kestra::isis {

// Writes the messages that pass PixMain into the log, with their timing. Hosts poll, so at the lowest level a run of
// equal lines is written once and closed by a summary. For the host's thread only.
class Tracer {
public:
    using Clock = std::function<platform::LocalTime()>;

    explicit Tracer(DriverLog& log, Clock clock = platform::LocalTime::now);

    // Before and after each message.
    void enter(uint32_t message);
    void TraceMessage(const AnsweredCall& call);

    // Before and after each call of a next driver.
    void TimerStart();
    void TimerStop();

private:
    // Equal lines in a row. Times are in milliseconds.
    struct Run {
        std::string line;
        int count = 0;
        int gapTime = 0; // between the messages
        int driverTime = 0;
    };

    bool isOn(uint32_t flag) const { return (m_log.settings().flags & flag) != 0; }

    void WriteTimedLine(const char* label, const std::string& text);
    void RepeatTrace(const std::string& line);

    // The run's times, and the time in next drivers, which then starts again from 0.
    std::string takeTiming();

    DriverLog& m_log;
    Clock m_clock;
    platform::LocalTime m_lastEnd;
    platform::LocalTime m_messageStart;
    platform::LocalTime m_forwardStart;
    int m_forwardTime = 0;
    Run m_run;
};

} // namespace kestra::isis
