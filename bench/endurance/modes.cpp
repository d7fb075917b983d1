/*
 * Puts a Rig through long runs of jobs. The page and cycle runs read the process's usage after a
 * warm-up, go on working and let requireNoGrowth compare a second reading with the first; the
 * fault run tallies how its jobs end and measures no usage. All draw from the Rig's one generator,
 * so the order of the draws is part of what a seed means. Failed checks leave as exceptions, and
 * "passed" is reported only after the last of them.
 */
#include "bench/endurance/modes.h"

#include "bench/endurance/faults.h"
#include "platform/text.h"
#include "tests/support/process_usage.h"

#include <map>
#include <thread>
#include <utility>

namespace kestra::endurance {
namespace {

using namespace std::chrono_literals;
using platform::formatText;
using test::ProcessUsage;

constexpr size_t WARM_UP_DIVISOR = 20;
constexpr size_t MOST_SHEETS[] = {3, 50, 1000};
constexpr size_t FEW_SHEETS = 3;

// Queues keep the room that they once needed, and the allocator rounds. Over 19,000 pages this is less than 4 bytes a
// page, so the smallest block that can be lost for each page shows.
constexpr size_t MEMORY_NOISE = 64 * 1024;

constexpr auto SETTLING_TIME = 300ms;
constexpr int SETTLING_ATTEMPTS = 20;

// Threads go on tidying up for a moment after a job.
ProcessUsage settledUsage() {
    ProcessUsage usage = ProcessUsage::now();
    for (int attempt = 0; attempt < SETTLING_ATTEMPTS; ++attempt) {
        std::this_thread::sleep_for(SETTLING_TIME);
        // The exchange stores the new reading and yields the one before, so two equal readings 300
        // ms apart end the wait. A process that does not come to rest costs 20 rounds, about 6 s,
        // and its last reading counts.
        if (const ProcessUsage earlier = std::exchange(usage, ProcessUsage::now()); earlier == usage)
            break;
    }
    return usage;
}

// Gives both readings, for the report. `loads` is how often a library has been loaded in between.
std::string requireNoGrowth(const ProcessUsage& before, size_t loads = 0) {
    const ProcessUsage after = settledUsage();

    std::string readings = formatText("memory %zu -> %zu bytes, handles %zu -> %zu, threads %zu -> %zu", before.memory,
                                      after.memory, before.handles, after.handles, before.threads, after.threads);
    // The allowances are added to the earlier reading, so a process that has shrunk cannot wrap an
    // unsigned difference round. Threads get none.
    if (after.memory > before.memory + MEMORY_NOISE + loads * test::LOST_BY_EACH_LOAD.memory ||
        after.handles > before.handles + test::LATE_HANDLES + loads * test::LOST_BY_EACH_LOAD.handles ||
        after.threads > before.threads)
        throw std::runtime_error("The process has grown: " + readings + ".");
    return readings;
}

// In the order of dealing from the back.
std::vector<const Fault*> shuffledFaults(Random& random) {
    std::vector<const Fault*> deck;
    // Slow faults go in first and so are dealt last. Each later pass shuffles only its own part,
    // from `first` on: with A, B and a slow S, the deck may be S, B, A, A, B.
    for (const bool slow : {true, false, false}) {
        const size_t first = deck.size();
        for (const Fault& fault : allFaults()) {
            if (fault.slow == slow)
                deck.insert(deck.begin() + first + random.below(deck.size() - first + 1), &fault);
        }
    }
    return deck;
}

} // namespace

void runPages(Rig& rig, size_t pages) {
    size_t sheetsDone = 0;
    size_t jobs = 0;
    const auto scanUpTo = [&](size_t pagesInAll) {
        const size_t sheetsInAll = roundUp(pagesInAll, PAGES_PER_SHEET) / PAGES_PER_SHEET;
        while (sheetsDone < sheetsInAll) {
            const size_t drawn = 1 + rig.random().below(rig.random().among(MOST_SHEETS));
            // Cuts the job at the target, so the warm-up ends on an exact sheet.
            const size_t sheets = std::min(drawn, sheetsInAll - sheetsDone);
            rig.announce(formatText("job %zu (%zu sheets)", ++jobs, sheets));
            rig.varyScanner();
            rig.scanCleanly(sheets);
            sheetsDone += sheets;
        }
    };

    rig.open();
    scanUpTo(std::max<size_t>(pages / WARM_UP_DIVISOR, 1));
    const ProcessUsage warm = settledUsage();
    scanUpTo(pages);
    const std::string readings = requireNoGrowth(warm);
    rig.close();
    rig.report(formatText("passed %zu pages in %zu jobs; %s", sheetsDone * PAGES_PER_SHEET, jobs, readings.c_str()));
}

void runFaults(Rig& rig, size_t jobs) {
    std::vector<const Fault*> deck;
    std::map<Ending, size_t> endings;
    rig.open();
    for (size_t job = 1; job <= jobs; ++job) {
        if (deck.empty())
            deck = shuffledFaults(rig.random());
        const Fault& fault = *deck.back();
        deck.pop_back();

        std::optional<Ending> ending;
        // Without an ending, the same fault runs again under the same job number, after a clean
        // job.
        while (!ending) {
            rig.announce(formatText("job %zu (%s)", job, fault.name));
            rig.varyScanner();
            ending = scanWithFault(rig, fault);
            rig.announce(formatText("the job after job %zu (%s)", job, fault.name));
            rig.scanCleanly(1 + rig.random().below(FEW_SHEETS));
        }
        ++endings[*ending];
    }
    rig.close();
    rig.report(formatText("passed %zu jobs; %zu failed, %zu abandoned, %zu complete all the same", jobs,
                          endings[Ending::Failed], endings[Ending::Abandoned], endings[Ending::Complete]));
}

void runCycles(Rig& rig, size_t cycles) {
    // At least one cycle, so that `warm` is filled in even when fewer than 20 are asked for.
    const size_t warmUp = std::max<size_t>(cycles / WARM_UP_DIVISOR, 1);
    ProcessUsage warm;
    size_t loads = 0;
    for (size_t cycle = 1; cycle <= cycles; ++cycle) {
        rig.announce(formatText("cycle %zu", cycle));
        rig.varyScanner();
        rig.open();
        rig.scanCleanly(1 + rig.random().below(FEW_SHEETS));
        // Counted before unload(), which leaves no library to count. Loads up to the warm reading
        // are already part of it.
        loads += cycle > warmUp ? Rig::librariesLoaded() : 0;
        rig.close();
        rig.unload();
        if (cycle == warmUp)
            warm = settledUsage();
    }
    rig.report(formatText("passed %zu cycles; %s", cycles, requireNoGrowth(warm, loads).c_str()));
}

} // namespace kestra::endurance
