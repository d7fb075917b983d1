#include "platform/condition_variable.h"

namespace kestra::platform {

void Mutex::lock() {
    checkOrder();
    m_lock.lock();
    noteLocked();
}

bool Mutex::try_lock() {
    if (!m_lock.try_lock())
        return false;
    noteLocked();
    return true;
}

void Mutex::unlock() {
    noteUnlocked();
    m_lock.unlock();
}

void ConditionVariable::lockGate() noexcept {
    m_gate.lock();
}

void ConditionVariable::unlockGate() noexcept {
    m_gate.unlock();
}

// The gate's lock is held on entry and on return, as the standard's condition variable wants it.
void ConditionVariable::sleepInGate(const Clock::time_point* deadline) noexcept {
    std::unique_lock gate(m_gate, std::adopt_lock);
    if (deadline)
        m_condition.wait_until(gate, *deadline);
    else
        m_condition.wait(gate);
    gate.release();
}

void ConditionVariable::wakeOne() noexcept {
    m_condition.notify_one();
}

void ConditionVariable::wakeAll() noexcept {
    m_condition.notify_all();
}

} // namespace kestra::platform
