#pragma once

#include "isis/common/isis.h"

#include <string>

namespace kestra::isis {

struct AnsweredCall {
    uint32_t message = 0;
    Param p1 = 0;
    Param p2 = 0;
    Status result;
};

// The message with its decoded parameters and its result, in 255 characters at most. Empty for a message that `filter`
// keeps out of the log. It follows the pointers among the parameters, those to out-values only after a success.
std::string MessageTrace(const AnsweredCall& call, int32_t filter);

} // namespace kestra::isis
