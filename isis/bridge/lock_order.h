#pragma once

#include "platform/mutex.h"

// The lock order of the ISIS bridge. A lock may be held while one further down is taken, and never the reverse. The
// locks that are not named here are leaves. The log comes last, and its lock is the shell's.
namespace kestra::isis::lock_order {

// The two are never held together.
inline constexpr platform::LockRank PARAMETERS{1, "the parameters"};
inline constexpr platform::LockRank HOLD{1, "the hold"};
// Its lock is held only to take or give the guard, which is held across a call of the API: one API call at a time.
inline constexpr platform::LockRank COMMAND_GUARD{2, "the command guard"};
inline constexpr platform::LockRank FLOW_STATE{3, "the flow state"};

} // namespace kestra::isis::lock_order
