// Every benchmark here reports the time of its subject over the time of a baseline, taken in turns within one run.
#pragma once

#include "platform/shared_buffer.h"
#include "protocol/bytes.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace kestra::bench {

// VirtualAlloc's memory is always fresh. Left alone, the heap would begin to recycle large blocks.
inline const int FRESH_MEMORY = mallopt(M_MMAP_THRESHOLD, 128 * 1024);

using Seconds = std::chrono::duration<double>;

template <class Work>
Seconds timeOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

// The baseline for whatever moves an image: one plain copy into fresh memory.
inline Seconds timeOfCopy(Bytes bytes) {
    platform::SharedBuffer copy;
    const Seconds time = timeOf([&] { copy = platform::SharedBuffer::copyOf(bytes); });
    benchmark::DoNotOptimize(copy.data());
    return time;
}

// Both functions return the time that they took. The counter "ratio" is the median over the iterations.
template <class Subject, class Baseline>
void reportRatio(benchmark::State& state, Subject&& subject, Baseline&& baseline) {
    std::vector<double> ratios;
    for ([[maybe_unused]] auto iteration : state) {
        const Seconds time = subject();
        ratios.push_back(time / baseline());
        state.SetIterationTime(time.count());
    }
    std::ranges::sort(ratios);
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

} // namespace kestra::bench
