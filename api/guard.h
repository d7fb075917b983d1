#pragma once

#include "logging/callback_log.h"
#include "platform/guard.h"

namespace kestra::api {

// The result of `body`. An exception, which only a lack of memory can cause, is logged and becomes `failure`.
uint32_t guarded(const CallbackLog& log, auto&& body, uint32_t failure = ERR_SEQUENCE_ERROR) noexcept {
    const auto logFault = [&](const platform::Fault& fault) { log.unexpected(fault); };
    return platform::guarded(failure, logFault, body);
}

} // namespace kestra::api
