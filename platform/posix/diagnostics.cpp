/*
 * Sends debug text to stderr and takes system errors from errno.
 */
#include "platform/diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kestra::platform {

void debugOutput(const char* text) {
    std::fputs(text, stderr);
}

uint32_t lastSystemError() {
    return static_cast<uint32_t>(errno);
}

std::string systemMessage(uint32_t code) {
    // Null for a number that the C library does not know.
    const char* text = strerrordesc_np(static_cast<int>(code));
    return text ? text : "";
}

} // namespace kestra::platform
