/*
 * Times the host's messages and writes them to the log in one of two forms. With LOG_ENTER_LEAVE,
 * lines are written as a message comes and goes; with LOG_ON alone, enter only notes the time, and
 * TraceMessage leads to RepeatTrace, which writes the line or counts it into the current run.
 * TimerStart and TimerStop add up the time spent in next drivers, until takeTiming prints the sum
 * and clears it.
 */
#include "isis/shell/tracer.h"

#include "isis/common/driver_init_block.h"
#include "isis/shell/trace_names.h"
#include "platform/text.h"

#include <utility>

namespace kestra::isis {
namespace {

using platform::formatText;
using platform::LocalTime;

// Negative across midnight.
int millisecondsBetween(const LocalTime& from, const LocalTime& to) {
    // From 23:59:59.900 to 00:00:00.100 this gives 100 - 86399900, which callers must treat as no
    // usable time.
    const auto sinceMidnight = [](const LocalTime& time) {
        return ((time.hour * 60 + time.minute) * 60 + time.second) * 1000 + time.millisecond();
    };
    return sinceMidnight(to) - sinceMidnight(from);
}

std::string timeOfDay(const LocalTime& time) {
    return formatText("%02d:%02d:%02d.%03d", time.hour, time.minute, time.second, time.millisecond());
}

} // namespace

// Reads m_clock, not the moved-from parameter; this relies on m_clock being declared before
// m_lastEnd. The first gap thus counts from construction.
Tracer::Tracer(DriverLog& log, Clock clock) : m_log(log), m_clock(std::move(clock)), m_lastEnd(m_clock()) {}

void Tracer::enter(uint32_t message) {
    if (isOn(LOG_ENTER_LEAVE))
        WriteTimedLine("Enter", MessageName(message, m_log.settings().messageFilter));
    else if (isOn(LOG_ON))
        m_messageStart = m_clock();
}

void Tracer::TraceMessage(const AnsweredCall& call) {
    if (!isOn(LOG_ON))
        return;
    // An empty line never reaches RepeatTrace, so m_lastEnd stays and the message's time falls
    // into the gap of the next line.
    const std::string line = MessageTrace(call, m_log.settings().messageFilter);
    if (isOn(LOG_ENTER_LEAVE))
        WriteTimedLine("Leave", line);
    else if (!line.empty())
        RepeatTrace(line);
}

void Tracer::TimerStart() {
    if (isOn(LOG_ON))
        m_forwardStart = m_clock();
}

void Tracer::TimerStop() {
    // Adds up, since one message may be forwarded several times. A negative time across midnight
    // counts as 0.
    if (isOn(LOG_ON))
        m_forwardTime += std::max(millisecondsBetween(m_forwardStart, m_clock()), 0);
}

void Tracer::WriteTimedLine(const char* label, const std::string& text) {
    if (!text.empty())
        m_log.LogPrintf("%5s %s %s\r\n", label, timeOfDay(m_clock()).c_str(), text.c_str());
}

void Tracer::RepeatTrace(const std::string& line) {
    const LocalTime previousEnd = std::exchange(m_lastEnd, m_clock());
    // With the last end at 1000 ms, the start at 1250 and the end at 1280, the gap is 250 and the
    // driver's time 30.
    int gapTime = millisecondsBetween(previousEnd, m_messageStart);
    int driverTime = millisecondsBetween(m_messageStart, m_lastEnd);
    if (gapTime < 0 || driverTime < 0)
        gapTime = driverTime = 0;

    const bool repeated = line == m_run.line;
    if (repeated && m_log.takeWrittenMark() && m_run.count > 0) {
        // Other lines have come between, so show again which message they belong to.
        m_log.LogPrintf("%s               %s\r\n", timeOfDay(m_messageStart).c_str(), line.c_str());
        // Offsets the increment below, because this repeat has just been shown in full: a count of
        // 3 falls to 2 and is 3 again.
        --m_run.count;
    }

    if (repeated && !isOn(LOG_EVERY_MESSAGE)) {
        ++m_run.count;
        m_run.gapTime += gapTime;
        m_run.driverTime += driverTime;
    } else {
        // Must come before m_run is replaced. A run of one needs no summary, as its only line
        // already carried its times.
        if (m_run.count > 1)
            m_log.LogPrintf("  %4d times %s\r\n", m_run.count, takeTiming().c_str());
        m_run = {line, 1, gapTime, driverTime};
        m_log.LogPrintf("%s %s %s\r\n", timeOfDay(m_messageStart).c_str(), takeTiming().c_str(), line.c_str());
    }
    // Clears the mark that the lines above have set, so that the next call sees only what others
    // have written.
    m_log.takeWrittenMark();
}

// A gap of 250, a driver time of 30 and 12 in next drivers give "{250ms}(30{12}ms)"; without
// forwarding the inner braces are left out.
std::string Tracer::takeTiming() {
    const int forwardTime = std::exchange(m_forwardTime, 0);
    const std::string forward = forwardTime != 0 ? formatText("{%d}", forwardTime) : "";
    return formatText("{%3dms}(%2d%sms)", m_run.gapTime, m_run.driverTime, forward.c_str());
}

} // namespace kestra::isis
