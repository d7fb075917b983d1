#include "platform/condition_variable.h"

namespace kestra::platform {

void ConditionVariable::notify_one() noexcept {
    lockGate();
    wakeOne();
    unlockGate();
}

void ConditionVariable::notify_all() noexcept {
    lockGate();
    wakeAll();
    unlockGate();
}

// The caller's lock is given up only inside the gate, and the stop is looked at there: whatever the waiter was about
// to wait for is then announced once it sleeps. The gate is never held while the caller's lock is taken.
void ConditionVariable::sleep(UniqueLock& lock, const StopToken* stop, const Clock::time_point* deadline) {
    lockGate();
    if (stop && stop->stop_requested()) {
        unlockGate();
        return;
    }
    lock.unlock();
    sleepInGate(deadline);
    unlockGate();
    lock.lock();
}

} // namespace kestra::platform
