// How the log describes a file and a failure of the system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestra::isis {

// The path, the file's version, the day when it was last written and the text of `systemError`, with a line end.
// Empty when the file cannot be read.
std::string FileVersionLine(std::string_view path, uint32_t systemError = 0);

// The code with the system's message for it. Empty for 0.
std::string SystemErrorText(uint32_t systemError);

} // namespace kestra::isis
