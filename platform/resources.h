// The texts that a library carries in its resource script, and the language that the user reads.
#pragma once

#include <cstdint>
#include <string>

namespace kestra::platform {

// The handle of the library that the calling code is linked into. It holds no reference.
void* ownModuleHandle();

// Empty when the loaded library has no such string.
std::string loadString(void* moduleHandle, uint32_t id);

// A language id of Windows, whose low 10 bits are the primary language. Natively it is US English.
uint32_t userLanguage();

} // namespace kestra::platform
