// The trace of reader and writer operations. It is off until a module sets a sink, which only the API library does.
#pragma once

#include <string_view>

namespace kestra {

// Takes one line without its line end, on whichever thread reads or writes. One profile makes over a thousand lines.
using TraceSink = void (*)(std::string_view line);

// A null sink turns the trace off.
void setTraceSink(TraceSink sink);

// For a line that takes work to build.
bool isTracing();

void traceLine(std::string_view line);

} // namespace kestra
