#pragma once

#include "platform/mutex.h"

// The lock order of the API, and of the transport below it. A lock may be held while one further down is taken, and
// never the reverse. The locks that are not named here are leaves, and only the transport's log comes after them.
namespace kestra::api::lock_order {

inline constexpr platform::LockRank CONNECTION{1, "the connection mutex"};
inline constexpr platform::LockRank BRAKE{2, "the brake mutex"};
// 3 is the channel's turn, one waiting command at a time: a wait, not a mutex.
inline constexpr platform::LockRank SEND{4, "the channel's send mutex"};
// 5 is the transport's log, platform::LOG_LOCK, in the transport's library.

} // namespace kestra::api::lock_order
