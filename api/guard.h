#pragma once

#include "logging/callback_log.h"

#include <exception>

namespace kestra::api {

// The result of `body`. An exception, which only a lack of memory can cause, is logged and becomes a result too.
uint32_t guarded(const CallbackLog& log, auto&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        log(1, "Unexpected failure: %s\n", error.what());
        return ERR_SEQUENCE_ERROR;
    }
}

} // namespace kestra::api
