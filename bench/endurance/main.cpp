// endurance INTERFACE MODE COUNT [SEED]: drives the built libraries against the simulated scanner, as an application
// would all day. The seed decides the jobs and the faults, but not how the threads meet.

#include "bench/endurance/modes.h"
#include "platform/text.h"

#include <cstdio>
#include <cstdlib>

using namespace kestra;
using namespace kestra::endurance;

namespace {

template <class Value>
using Choice = std::pair<std::string_view, Value>;

constexpr Choice<Rig::MakeDriver> INTERFACES[] = {
    {"api", makeApiDriver},
#if KESTRA_DRIVERS
    {"twain", makeTwainDriver},
    {"isis", makeIsisDriver},
#endif
};

constexpr Choice<void (*)(Rig&, size_t)> MODES[] = {
    {"pages", runPages}, {"faults", runFaults}, {"cycles", runCycles}, {"a4", runFullPages}};

template <class Value, size_t N>
Value choose(const Choice<Value> (&choices)[N], std::string_view name) {
    const auto* found = std::ranges::find(choices, name, &Choice<Value>::first);
    return found != std::end(choices) ? found->second : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const auto argument = [&](int index, const char* fallback = "") { return index < argc ? argv[index] : fallback; };
    const auto makeDriver = choose(INTERFACES, argument(1));
    const auto run = choose(MODES, argument(2));
    const int count = platform::leadingInteger(argument(3));
    const int seed = platform::leadingInteger(argument(4, "1"));
    if (!makeDriver || !run || count < 1) {
        std::fputs("Usage: endurance api|twain|isis pages|faults|cycles|a4 COUNT [SEED]\n", stderr);
        return EXIT_FAILURE;
    }

    Rig rig(platform::formatText("%s %s, seed %d", argument(1), argument(2), seed), makeDriver, seed);
    try {
        run(rig, count);
        rig.unload();
    } catch (const std::exception& error) {
        rig.fail(error.what());
    }
}
