#pragma once

#include "logging/callback_log.h"
#include "platform/guard.h"
#include "platform/thread_safety.h"

namespace kestra::api {

// The result of `body`. An exception, which only a lack of memory can cause, is logged and becomes `failure`. The body
// runs at once, under the caller's locks, so one that REQUIRES a lock is trusted to have it.
uint32_t guarded(const CallbackLog& log, auto&& body,
                 uint32_t failure = ERR_SEQUENCE_ERROR) noexcept NO_THREAD_SAFETY_ANALYSIS {
    const auto logFault = [&](const platform::Fault& fault) { log.unexpected(fault); };
    return platform::guarded(failure, logFault, body);
}

} // namespace kestra::api
