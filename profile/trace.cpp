/*
 * Forwards each trace line to the sink held in one atomic pointer, or drops it while that is null.
 */
#include "profile/trace.h"

#include <atomic>

namespace kestra {
namespace {

constinit std::atomic<TraceSink> traceSink = nullptr;

} // namespace

void setTraceSink(TraceSink sink) {
    traceSink = sink;
}

bool isTracing() {
    return traceSink != nullptr;
}

void traceLine(std::string_view line) {
    // Loaded once, so a sink cleared after the test cannot turn into a call through null.
    if (const TraceSink sink = traceSink)
        sink(line);
}

} // namespace kestra
