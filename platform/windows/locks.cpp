// The system's slim locks and condition variables. They need neither creation nor destruction, hold no handle and no
// memory, and are all zeros when free, so a library that goes leaves nothing of them behind.

#include "platform/condition_variable.h"

#include <windows.h>

#include <algorithm>

namespace kestra::platform {
namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*) && alignof(SRWLOCK) <= alignof(void*));
static_assert(sizeof(CONDITION_VARIABLE) == sizeof(void*) && alignof(CONDITION_VARIABLE) <= alignof(void*));
static_assert(sizeof(Mutex) == sizeof(void*), "a Mutex is an SRWLOCK and nothing more");
static_assert(sizeof(ConditionVariable) == 2 * sizeof(void*));

SRWLOCK* srw(void*& storage) {
    return reinterpret_cast<SRWLOCK*>(&storage);
}

CONDITION_VARIABLE* condition(void*& storage) {
    return reinterpret_cast<CONDITION_VARIABLE*>(&storage);
}

// The time to the deadline in whole milliseconds, rounded up, so that a timed wait does not wake just before it.
DWORD millisecondsUntil(const ConditionVariable::Clock::time_point* deadline) {
    using namespace std::chrono;
    if (!deadline)
        return INFINITE;
    const auto left = ceil<milliseconds>(*deadline - ConditionVariable::Clock::now()).count();
    return static_cast<DWORD>(std::clamp<decltype(left)>(left, 0, INFINITE - 1));
}

} // namespace

void Mutex::lock() {
    checkOrder();
    AcquireSRWLockExclusive(srw(m_lock));
    noteLocked();
}

bool Mutex::try_lock() {
    if (!TryAcquireSRWLockExclusive(srw(m_lock)))
        return false;
    noteLocked();
    return true;
}

void Mutex::unlock() {
    noteUnlocked();
    ReleaseSRWLockExclusive(srw(m_lock));
}

void ConditionVariable::lockGate() noexcept {
    AcquireSRWLockExclusive(srw(m_gate));
}

void ConditionVariable::unlockGate() noexcept {
    ReleaseSRWLockExclusive(srw(m_gate));
}

// A time-out and a wake-up for no reason look alike here: the caller looks at the clock.
void ConditionVariable::sleepInGate(const Clock::time_point* deadline) noexcept {
    SleepConditionVariableSRW(condition(m_condition), srw(m_gate), millisecondsUntil(deadline), 0);
}

void ConditionVariable::wakeOne() noexcept {
    WakeConditionVariable(condition(m_condition));
}

void ConditionVariable::wakeAll() noexcept {
    WakeAllConditionVariable(condition(m_condition));
}

} // namespace kestra::platform
