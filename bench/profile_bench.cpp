// Reading takes linear time: a text 100 times as long may cost 150 times as much at most.

#include "bench/ratio.h"
#include "profile/profile_data.h"
#include "profile/text_reader.h"

namespace kestra::bench {
namespace {

// About 17 KB against 1.7 MB, at which a reader that moves the rest of its text for each item cannot hide.
constexpr int SHORT_COUNT = 1000;
constexpr int FACTOR = 100;

// Both texts are read into recycled memory. Otherwise only the long one would get fresh pages from the system, and the
// ratio would tell the price of a page fault, which on a virtual machine can be several times that of reading the page.
void recycleAllMemory() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
}

// A text of many equal items between a head and a tail.
template <class Target>
void readRepeated(benchmark::State& state, const char* head, const char* item, const char* tail) {
    recycleAllMemory();
    const auto reading = [&](int count, int runs) {
        std::string text = head;
        for (int index = 0; index < count; ++index)
            text += item;
        text += tail;
        return [text, runs] {
            Seconds total{};
            for (int run = 0; run < runs; ++run) {
                Target target;
                total += timeOf([&] { readRecord(text, target); });
            }
            return total / runs;
        };
    };
    // Equal amounts of work, which a busy machine disturbs equally.
    reportRatio(state, reading(FACTOR * SHORT_COUNT, 1), reading(SHORT_COUNT, FACTOR));
}

void ReadSurplusFields(benchmark::State& state) {
    readRepeated<ProfileData>(state, R"(("name",(0,0,0,0,0,0,0,0,0)", R"x(,12345,("a,)",(6)))x", "))");
}
BENCHMARK(ReadSurplusFields)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void ReadLongString(benchmark::State& state) {
    readRepeated<ProfileData>(state, R"((")", R"(text, \"escaped\")", R"("))");
}
BENCHMARK(ReadLongString)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void ReadLongList(benchmark::State& state) {
    readRepeated<std::vector<MyColor>>(state, "((0,0,0)", ",(10,200,30)", ")");
}
BENCHMARK(ReadLongList)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestra::bench
