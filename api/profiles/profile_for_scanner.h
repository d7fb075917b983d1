#pragma once

#include "logging/callback_log.h"
#include "profile/profile_data.h"

#include <optional>

namespace kestra::api {

struct Schemas {
    int32_t client;
    int32_t scanner;
};

// Reads a profile text of any schema and fits it to the scanner's. Gives nothing, and logs why, when that cannot be
// done.
std::optional<ProfileData> profileForScanner(const std::string& text, Schemas schemas, const CallbackLog& log);

} // namespace kestra::api
