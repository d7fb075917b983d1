// The debugger's output, and the system's reasons for a failure.
#pragma once

#include <cstdint>
#include <string>

namespace kestra::platform {

// Natively the text goes to the standard error stream.
void debugOutput(const char* text);

// Why this thread's last call of the system failed.
uint32_t lastSystemError();

// The system's words for such a code, or the empty text.
std::string systemMessage(uint32_t code);

} // namespace kestra::platform
