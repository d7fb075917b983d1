#pragma once

#include "isis/bridge/driver_state.h"
#include "isis/common/driver_init_block.h"
#include "platform/guard.h"
#include "platform/text.h"

#include <string_view>

namespace kestra::isis {

// Builds the bridge's log lines and hands each to the shell in one piece. Any thread may log, under any lock. A line
// takes no heap memory, so that running out of it can be logged; while the log is off it is not even formatted.
class BridgeLog {
public:
    // With its prefix and its line end. A longer line is cut.
    static constexpr size_t MAX_LINE_LENGTH = 2047;

    BridgeLog(const DriverInitBlock& block, const DriverState& state)
        : m_block(block), m_state(state), m_flags(block.logFlags) {}

    // Whether the log is on and has one of these LOG_ bits.
    bool enabled(uint32_t flags = ~0u) const { return (m_flags & flags) != 0; }

    // The line opens with the time and a letter each for the scanner's state, the scan and the kind of profile.
    KESTRA_PRINTF(2, 3) void operator()(const char* format, ...) const noexcept;

    // The line opens with "++ ".
    KESTRA_PRINTF(2, 3) void untimed(const char* format, ...) const noexcept;

    // What a guard of the bridge caught, after the name of the place where it did.
    void fault(const char* where, const platform::Fault& caught) const noexcept {
        (*this)("%s Error %s", where, caught.what());
    }

    // Writes a profile text with a line for each of its records.
    void LogProfileText(std::string_view text) const;

private:
    KESTRA_PRINTF(3, 0) void write(const char* prefix, const char* format, va_list arguments) const;

    const DriverInitBlock& m_block;
    const DriverState& m_state;
    const uint32_t m_flags;
};

} // namespace kestra::isis
