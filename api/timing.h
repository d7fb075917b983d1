#pragma once

#include <chrono>

namespace kestra::api {

struct Timing {
    // How long a command waits for its answer, and for the end of an edit.
    std::chrono::milliseconds round{10'000};

    // The scanner acknowledges no part of a file transfer, so this pause after each message is the only pacing.
    std::chrono::milliseconds transferPause{10};
};

inline constexpr Timing DEFAULT_TIMING;

} // namespace kestra::api
