#pragma once

#include <cstdint>

namespace kestra::platform {

// The system's number for a thread: never 0, and unique among the threads that are running. Unlike
// std::this_thread::get_id() it asks the system itself. On Windows the thread runtime keeps a record of every thread
// that asks it, for as long as that thread lives, and a library that is unloaded leaves those records behind.
using ThreadId = uint64_t;

ThreadId currentThreadId();

} // namespace kestra::platform
