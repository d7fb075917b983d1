// Full pages: what a slow application does to memory and to the scanner's brake when every page takes 26 MB.

#include "bench/endurance/modes.h"
#include "client/api_functions.h"
#include "platform/text.h"
#include "tests/support/process_usage.h"

#include <algorithm>
#include <map>
#include <thread>
#include <utility>

namespace kestra::endurance {
namespace {

using namespace std::chrono_literals;
using platform::formatText;
using Clock = std::chrono::steady_clock;

// The application spends this long on each page once it has it, after checking it.
constexpr auto TIME_PER_PAGE = 200ms;

constexpr size_t MEGABYTE = 1 << 20;

// Memory beside the queues, in pages: the image that the transport is putting together, what the application has of
// the page that it takes (the bytes it was handed, a buffer that grew to take them, the pixels that it makes of them),
// and the simulator's rendering of each side with the copy on its way.
constexpr size_t PAGES_BESIDE = 1 + 3 + 3;

// The transport's queued reads, which fill as pages arrive, and what the allocators and Wine keep back.
constexpr size_t BYTES_BESIDE = TRANSPORT_READS + 32 * MEGABYTE;

// What a sanitizer keeps in memory beside the program's own.
#if defined(__SANITIZE_THREAD__)
constexpr size_t RESIDENT_PER_BYTE = 5; // four bytes of shadow for each byte in use
constexpr size_t SANITIZER_BYTES = 0;
#elif defined(__SANITIZE_ADDRESS__)
constexpr size_t RESIDENT_PER_BYTE = 1;
constexpr size_t SANITIZER_BYTES = 256 * MEGABYTE; // blocks in quarantine: they have been freed, but stay
#else
constexpr size_t RESIDENT_PER_BYTE = 1;
constexpr size_t SANITIZER_BYTES = 0;
#endif

// While the scanner is held, the FIFO must be where the interface keeps it at least this share of the time.
constexpr size_t NEAR_LIMIT_SHARE = 3;
constexpr size_t NEAR_LIMIT_DIVISOR = 4;

// One look at the flow, each time the application is about to ask for the next page.
struct FlowSample {
    uint32_t fifo = 0;    // as the API counts it, the image being delivered included
    size_t brakes = 0;    // "brake" commands that the scanner has had in this job
    size_t continues = 0; // and "continue" commands
    bool feeding = false; // the scanner still had paper
};

size_t countOf(const std::vector<std::string>& commands, std::string_view command) {
    return static_cast<size_t>(std::ranges::count(commands, command));
}

// Watches the API that the interface has loaded, and the scanner.
class FlowWatch {
public:
    explicit FlowWatch(const test::SimulatedScanner& scanner)
        : m_firmware(scanner.firmware()), m_api(platform::Module::loaded(API_LIBRARY_NAME)) {
        if (!m_functions.bindAll(m_api))
            throw std::runtime_error("The interface has not loaded the API.");
        m_firmware.clearCommands();
    }

    void note() {
        const std::vector<std::string> commands = m_firmware.commands(); // one look, so that the counts agree
        m_samples.push_back({m_functions.ImagesInFifo(), countOf(commands, "brake"), countOf(commands, "continue"),
                             m_firmware.status().sheetsInFeeder > 0});
    }

    // How often "brake" or "continue" came twice in a row. The API sends one again when it has not heard back within
    // its time-out, which under ThreadSanitizer happens to an answer that waits behind full pages in the reads.
    size_t repeatedCommands() const {
        std::vector<std::string> commands = m_firmware.commands();
        std::erase_if(commands, [](const std::string& command) { return command != "brake" && command != "continue"; });
        return static_cast<size_t>(std::ranges::distance(std::ranges::unique(commands)));
    }

    // At the end of the job, with the FIFO empty, nothing may hold the scanner any longer.
    void requireReleased() const {
        if (m_firmware.status().braked)
            throw std::runtime_error("The scanner is still braked after the job.");
    }

    // From the first brake until the feeder runs empty, after which the FIFO can only drain.
    std::vector<FlowSample> whileHeld() const {
        std::vector<FlowSample> held;
        std::ranges::copy_if(m_samples, std::back_inserter(held),
                             [](const FlowSample& sample) { return sample.brakes > 0 && sample.feeding; });
        return held;
    }

    size_t samples() const { return m_samples.size(); }
    const FlowSample& last() const { return m_samples.back(); }

private:
    simulator::FirmwareControl& m_firmware;
    platform::Module m_api;
    ApiFunctions m_functions;
    std::vector<FlowSample> m_samples;
};

// How often the FIFO held how many images, as "7: 20, 8: 310".
std::string describeFifo(const std::vector<FlowSample>& samples) {
    std::map<uint32_t, size_t> counts;
    for (const FlowSample& sample : samples)
        ++counts[sample.fifo];
    std::string text;
    for (const auto& [fifo, count] : counts)
        text += formatText("%s%u: %zu", text.empty() ? "" : ", ", fifo, count);
    return text;
}

// A slow application must have had the scanner held for most of the job. The FIFO must never have gone beyond where
// the interface keeps it, and have stayed there most of the time: on a busy machine the scanner may fall behind the
// application for a while, and the FIFO then runs low.
void requireFlow(const FlowWatch& flow, const FullPageQueues& queues) {
    flow.requireReleased();
    const std::vector<FlowSample> held = flow.whileHeld();
    if (held.size() * 2 < flow.samples())
        throw std::runtime_error(formatText("The scanner was held for %zu of %zu pages only: it is slower than the "
                                            "application.",
                                            held.size(), flow.samples()));
    const auto isAbove = [&](const FlowSample& sample) { return sample.fifo > queues.mostInFifo; };
    const auto isWithin = [&](const FlowSample& sample) {
        return !isAbove(sample) && sample.fifo >= queues.fewestInFifo;
    };
    if (std::ranges::any_of(held, isAbove) ||
        std::cmp_less(std::ranges::count_if(held, isWithin) * NEAR_LIMIT_DIVISOR, held.size() * NEAR_LIMIT_SHARE))
        throw std::runtime_error("While the scanner was held, the FIFO had " + describeFifo(held) + " images.");
}

// The queues' pages and what lies beside them, with what the sanitizer adds.
size_t memoryBound(const test::ResidentMemory& before, const FullPageQueues& queues) {
    const size_t pages = FIFO_LIMIT + BEYOND_HOLD + queues.pagesHeld + PAGES_BESIDE;
    return before.current + RESIDENT_PER_BYTE * (pages * FULL_PAGE_SIZE + BYTES_BESIDE) + SANITIZER_BYTES;
}

} // namespace

void runFullPages(Rig& rig, size_t sheets) {
    rig.useFullPages();
    rig.open();
    rig.announce(formatText("a job of %zu sheets", sheets));
    rig.loadPaper(sheets);
    const test::ResidentMemory before = test::ResidentMemory::now();

    std::optional<FlowWatch> flow;
    const auto started = Clock::now();
    const Ending ending = rig.scan(ALL_PAGES, [&](size_t pages) {
        if (pages == 0) {
            flow.emplace(rig.scanner());
            return;
        }
        std::this_thread::sleep_for(TIME_PER_PAGE);
        flow->note();
    });
    const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (ending != Ending::Complete)
        throw std::runtime_error("A job without a fault has failed.");
    const FullPageQueues queues = rig.fullPageQueues();
    requireFlow(*flow, queues);
    const std::string fifo = describeFifo(flow->whileHeld());
    const FlowSample last = flow->last();
    const size_t repeated = flow->repeatedCommands();
    flow.reset(); // lets the interface unload the API
    rig.finish();
    const test::ResidentMemory after = test::ResidentMemory::now();
    rig.close();

    const size_t bound = memoryBound(before, queues);
    const std::string memory = formatText("resident %zu MB at first, %zu MB at most, bound %zu MB",
                                          before.current / MEGABYTE, after.peak / MEGABYTE, bound / MEGABYTE);
    if (after.peak > bound)
        throw std::runtime_error("The process has held too much: " + memory + ".");
    rig.report(formatText(
        "passed %zu pages in %.0f s; while held the FIFO had %s images; %zu brakes, %zu continues, %zu "
        "repeated; %s",
        sheets * PAGES_PER_SHEET, seconds, fifo.c_str(), last.brakes, last.continues, repeated, memory.c_str()));
}

} // namespace kestra::endurance
