#pragma once

#include <chrono>
#include <cstdint>
#include <iterator>
#include <random>

namespace kestra::endurance {

// The standard's distributions differ between libraries, and a seed must mean the same run on every system.
class Random {
public:
    explicit Random(uint32_t seed) : m_engine(seed) {}

    size_t below(size_t limit) { return m_engine() % limit; }
    bool oneIn(size_t cases) { return below(cases) == 0; }

    template <class Duration>
    Duration upTo(Duration longest) {
        return Duration(below(static_cast<size_t>(longest.count()) + 1));
    }

    const auto& among(const auto& choices) { return choices[below(std::size(choices))]; }

    // For choices that depend on timing, so that they do not shift all later ones.
    Random branch() { return Random(static_cast<uint32_t>(m_engine())); }

private:
    std::mt19937 m_engine;
};

} // namespace kestra::endurance
