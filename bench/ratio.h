// Every benchmark here reports the time of its subject over the time of a baseline, taken in turns within one run.
#pragma once

#include "platform/shared_buffer.h"
#include "protocol/bytes.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestra::bench {

// VirtualAlloc's memory is always fresh, and VirtualFree gives it back at once. Left alone, the heap would begin to
// recycle large blocks, and keep freed ones.
inline const int FRESH_MEMORY = mallopt(M_MMAP_THRESHOLD, 128 * 1024) + mallopt(M_TRIM_THRESHOLD, 128 * 1024);

using Seconds = std::chrono::duration<double>;

template <class Work>
Seconds timeOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

inline Seconds cpuClock(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// The processor time of every thread of the process, the libraries' included, while the work runs.
template <class Work>
Seconds processTimeOf(Work&& work) {
    const Seconds start = cpuClock(CLOCK_PROCESS_CPUTIME_ID);
    work();
    return cpuClock(CLOCK_PROCESS_CPUTIME_ID) - start;
}

// The processor time of the calling thread alone.
template <class Work>
Seconds threadTimeOf(Work&& work) {
    const Seconds start = cpuClock(CLOCK_THREAD_CPUTIME_ID);
    work();
    return cpuClock(CLOCK_THREAD_CPUTIME_ID) - start;
}

// The baseline for whatever moves an image: a new block from the system, the bytes copied into it, and the block given
// back. That is what one more copy of a page costs a driver.
inline Seconds timeOfFreshCopy(Bytes bytes) {
    return threadTimeOf([&] {
        const platform::SharedBuffer copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    });
}

// One plain copy into fresh memory, on the wall clock, for the transport's receive thread.
inline Seconds timeOfCopy(Bytes bytes) {
    platform::SharedBuffer copy;
    const Seconds time = timeOf([&] {
        copy = platform::SharedBuffer(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
    });
    benchmark::DoNotOptimize(copy.data());
    return time;
}

// The same copy into a block that has been written before and is kept.
class WarmCopy {
public:
    explicit WarmCopy(size_t size) : m_block(size) { std::memset(m_block.data(), 1, size); }

    Seconds timeOf(Bytes bytes) {
        return threadTimeOf([&] {
            std::memcpy(m_block.data(), bytes.data(), bytes.size());
            benchmark::ClobberMemory();
        });
    }

private:
    platform::SharedBuffer m_block;
};

// Each function returns the time that it took. Each counter is the median over the iterations of the subject's time
// over that baseline's.
template <class Subject>
void reportRatios(benchmark::State& state, Subject&& subject,
                  const std::map<std::string, std::function<Seconds()>>& baselines) {
    std::map<std::string, std::vector<double>> ratios;
    for ([[maybe_unused]] auto iteration : state) {
        const Seconds time = subject();
        for (const auto& [name, baseline] : baselines)
            ratios[name].push_back(time / baseline());
        state.SetIterationTime(time.count());
    }
    for (auto& [name, values] : ratios) {
        std::ranges::sort(values);
        state.counters[name] = values[values.size() / 2];
    }
}

template <class Subject, class Baseline>
void reportRatio(benchmark::State& state, Subject&& subject, Baseline&& baseline) {
    reportRatios(state, subject, {{"ratio", baseline}});
}

} // namespace kestra::bench
