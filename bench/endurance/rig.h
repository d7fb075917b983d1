#pragma once

#include "bench/endurance/driver.h"
#include "bench/endurance/page_mark.h"
#include "bench/endurance/watchdog.h"
#include "tests/support/simulated_scanner.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace kestra::endurance {

constexpr size_t ALL_PAGES = SIZE_MAX;

enum class Ending { Complete, Failed, Abandoned };

// The simulated scanner and one application, with the checks that hold for every job. A failed check throws.
class Rig {
public:
    using MakeDriver = std::unique_ptr<Driver> (*)(Random);

    // `run` names the run in every line of the report.
    Rig(std::string run, MakeDriver makeDriver, uint32_t seed);

    const test::SimulatedScanner& scanner() const { return m_scanner; }
    Random& random() { return m_random; }

    void report(const std::string& line) const;

    // Reports what comes next, so that the last line names the culprit even after a crash.
    void announce(const std::string& job);

    // Reports the failure with the job and the scanner's view of it, and ends the process: it may be beyond clean-up.
    [[noreturn]] void fail(const std::string& reason) const;

    void open(); // loads the libraries if need be
    void finish();
    void dismissLateFault() { driver().dismissLateFault(); }
    void close();
    void unload();
    static size_t librariesLoaded();

    // Chooses the size of the pages and the speed of the scanner for the next job.
    void varyScanner();

    // From now on the application scans A4 at 300 dpi, and the scanner, as fast as the link, renders each side once
    // and marks every copy with its sheet and side. Call it before the libraries are loaded.
    void useFullPages();

    FullPageQueues fullPageQueues() { return driver().fullPageQueues(); }

    // What the application does before it asks for the next page, given how many it has had in this job.
    using Work = std::function<void(size_t pages)>;

    // Has the application scan the paper in the feeder, at a varying speed unless it has `work` to do, and walk away
    // after `pagesWanted`. Every page must be the next one that the scanner sent whole, and a job may count as
    // complete only with all its pages.
    Ending scan(size_t pagesWanted = ALL_PAGES, const Work& work = {});

    // Adds sheets to the feeder, alike but for their sequence ids.
    void loadPaper(size_t sheets);

    // Adds the sheets to the feeder, and scans and finishes a job that must be complete.
    void scanCleanly(size_t sheets);

    // Of the last job: the pages that the scanner has sent whole and the application has not had.
    size_t pagesOutstanding();

private:
    Driver& driver();
    void check(const Pixels& page, size_t number);

    const std::string m_run;
    const MakeDriver m_makeDriver;
    Random m_random;
    const test::Sandbox m_sandbox;
    const test::SimulatedScanner m_scanner;
    std::unique_ptr<Driver> m_driver;
    std::deque<simulator::Page> m_outstanding;
    std::optional<MarkedPages> m_markedPages; // with full pages

    mutable std::mutex m_jobMutex;
    std::string m_job;
    Watchdog m_watchdog{[this] { fail("It hangs."); }};
};

} // namespace kestra::endurance
