#pragma once

#include "platform/thread_safety.h"

#include <utility>

namespace kestra::api {

// Runs an action when its scope is left, in whichever way. The action must not throw. One that REQUIRES a lock is
// trusted to run with it: the lock of a scope that began before this one is still held.
template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() NO_THREAD_SAFETY_ANALYSIS { m_action(); }

    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_action;
};

} // namespace kestra::api
