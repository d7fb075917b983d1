#pragma once

#include "platform/mutex.h"

// The lock order of the data source. A lock may be held while one further down is taken, and never the reverse. The
// locks that are not named here are leaves, of which one at a time is taken, and only the log comes after them.
namespace kestra::twain::lock_order {

inline constexpr platform::LockRank TURN{1, "the turn"};
inline constexpr platform::LockRank CONTROL_MESSAGES{2, "the API's control messages"};
// The two are never held together.
inline constexpr platform::LockRank IMAGE_SLOT{3, "the image slot"};
inline constexpr platform::LockRank SETTINGS_EDITOR{3, "the settings editor"};
inline constexpr platform::LockRank DEVICE_EVENTS{4, "the device events"};

} // namespace kestra::twain::lock_order
