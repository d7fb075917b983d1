#pragma once

#include "platform/guard.h"
#include "platform/mutex.h"
#include "platform/text.h"

#include <kestra/api.h>

#include <atomic>

namespace kestra {

// The log of the API library and of the transport. They write no files: their lines go to the host's callback.
// Any thread may log or configure at any time.
class CallbackLog {
public:
    // A longer line is cut.
    static constexpr size_t MAX_LINE_LENGTH = 16639;

    enum class Delivery { Concurrent, OneAtATime };

    // `prefix` opens every line and must outlive the log.
    CallbackLog(const char* prefix, Delivery delivery) : m_prefix(prefix), m_delivery(delivery) {}

    void configure(LogCallback_t callback, uint32_t level) {
        m_callback = callback;
        m_level = level;
    }

    bool enabled(uint32_t level) const { return level <= m_level && m_callback != nullptr; }

    // Level 1 is for operations and errors, 2 for traffic and dumps, 3 for every step. A line that is off is not
    // formatted.
    KESTRA_PRINTF(3, 4) void operator()(uint32_t level, const char* format, ...) const noexcept;

    // What a guard of the library caught.
    void unexpected(const platform::Fault& fault) const noexcept {
        (*this)(1, "Unexpected failure: %s\n", fault.what());
    }

private:
    const char* m_prefix;
    Delivery m_delivery;
    std::atomic<LogCallback_t> m_callback = nullptr;
    std::atomic<uint32_t> m_level = 0;
    mutable platform::RecursiveMutex m_mutex{platform::LOG_LOCK}; // recursive: the callback may call into the library
};

} // namespace kestra
