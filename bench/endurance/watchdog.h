#pragma once

#include "platform/worker.h"

#include <atomic>

namespace kestra::endurance {

// Calls `bark`, on a thread of its own, when it has not been fed for longer than any chain of time-outs lasts.
class Watchdog {
public:
    explicit Watchdog(std::function<void()> bark)
        : m_worker([this, bark = std::move(bark)](const platform::StopToken& stop) {
              while (platform::sleepFor(stop, std::chrono::seconds(1))) {
                  if (++m_secondsUnfed == PATIENCE_SECONDS)
                      bark();
              }
          }) {}

    void feed() { m_secondsUnfed = 0; }

private:
    static constexpr int PATIENCE_SECONDS = 120;

    std::atomic<int> m_secondsUnfed = 0;
    platform::Worker m_worker;
};

} // namespace kestra::endurance
