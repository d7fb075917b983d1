// Reading takes linear time: a text 100 times as long may cost 150 times as much at most.

#include "bench/ratio.h"
#include "profile/profile_data.h"
#include "profile/text_reader.h"

namespace kestra::bench {
namespace {

constexpr int SHORT_COUNT = 1000;
constexpr int LONG_COUNT = 100 * SHORT_COUNT;

// A text of many equal items between a head and a tail.
template <class Target>
void readRepeated(benchmark::State& state, const char* head, const char* item, const char* tail) {
    const auto reading = [&](int count) {
        std::string text = head;
        for (int index = 0; index < count; ++index)
            text += item;
        text += tail;
        return [text] {
            Target target;
            return timeOf([&] { readRecord(text, target); });
        };
    };
    reportRatio(state, reading(LONG_COUNT), reading(SHORT_COUNT));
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
