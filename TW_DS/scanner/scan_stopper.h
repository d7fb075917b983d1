#pragma once

#include "platform/condition_variable.h"
#include "platform/worker.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace kestra::twain {

// The API waits for the end of a scan without a time limit. This does that waiting on a thread of its own, so that a
// scanner that never answers cannot keep the application from disabling, closing or unloading the source.
//
//   idle ----stop----> waiting ----the answer, or the end of the connection----> idle
//
// The thread is there from the start, because none can begin during an unload. The lock is a leaf.
class ScanStopper {
public:
    // Throws std::system_error when there is no thread to be had. `command` must have returned before the destruction.
    ScanStopper(std::function<uint32_t()> command, std::chrono::milliseconds patience);

    // The command's result. ERR_TIMEOUT when the patience has run out, now or at an earlier stop that is still waiting.
    uint32_t stop();

    bool isWaiting() const;

private:
    void run(const platform::StopToken& end);

    const std::function<uint32_t()> m_command;
    const std::chrono::milliseconds m_patience;

    mutable platform::Mutex m_mutex;
    platform::ConditionVariable m_changed;
    bool m_waiting GUARDED_BY(m_mutex) = false;
    uint32_t m_result GUARDED_BY(m_mutex) = 0;

    platform::Worker m_worker;
};

} // namespace kestra::twain
