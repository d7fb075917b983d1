/*
 * Runs one application's jobs against the simulated scanner and compares what arrives with what
 * was sent. scan() starts the driver and asks it for page after page; check() matches each with
 * the front of m_outstanding, which pagesOutstanding() fills from the scanner's record of sent
 * images. Requests to the driver pass through driver(), which feeds the watchdog and creates the
 * driver when there is none. Failed checks throw, whereas fail() ends the process and may also run
 * on the watchdog's thread.
 */
#include "bench/endurance/rig.h"

#include "platform/text.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace kestra::endurance {
namespace {

using namespace std::chrono_literals;
using platform::formatText;
using std::chrono::microseconds;

constexpr const char* LIBRARIES[] = {"KesUsb.dll", "KesApi.dll", "KestraU3.ds", "KesScn.dll", "KesUsb3.pxn"};

constexpr simulator::PixelSize PAGE_OF_TWO_TRANSFERS{333, 301};
// Repeated values weight the draw: half of the jobs run without a delay.
constexpr microseconds SHEET_TIMES[] = {0us, 0us, 500us, 3ms};

// The application keeps one pace for a while, so that the queues both fill up and run dry.
constexpr microseconds PAGE_TIMES[] = {0us, 0us, 0us, 1ms, 8ms};
constexpr size_t PAGES_PER_PACE = 30;

constexpr size_t COMMANDS_SHOWN = 20;
constexpr size_t COMMAND_WIDTH = 40;

} // namespace

Rig::Rig(std::string run, MakeDriver makeDriver, uint32_t seed)
    : m_run(std::move(run)), m_makeDriver(makeDriver), m_random(seed) {
    m_scanner.firmware().keepFilesUpTo(0);
}

// The libraries trace on standard output.
void Rig::report(const std::string& line) const {
    std::fputs((m_run + ": " + line + "\n").c_str(), stderr);
    std::fflush(stderr);
}

void Rig::announce(const std::string& job) {
    report(job);
    const std::lock_guard lock(m_jobMutex);
    m_job = job;
}

// Keeps the lock until the process ends, so an announce() on another thread cannot change the job
// meanwhile. report() must therefore not take this mutex.
void Rig::fail(const std::string& reason) const {
    const std::lock_guard lock(m_jobMutex);
    report("FAILED in " + m_job + ". " + reason);

    const simulator::FirmwareStatus status = m_scanner.firmware().status();
    report(formatText("The scanner has state %u, brake %d, error %d and %zu sheets. Its last commands:", status.state,
                      status.braked, status.errorActive, status.sheetsInFeeder));
    const std::vector<std::string> commands = m_scanner.firmware().commands();
    for (const std::string& command : std::span(commands).last(std::min(commands.size(), COMMANDS_SHOWN)))
        report("    " + command.substr(0, COMMAND_WIDTH));
    // Runs no destructors, which could wait for ever on a thread that hangs.
    std::_Exit(EXIT_FAILURE);
}

// Each call of the driver gets the watchdog's whole patience.
Driver& Rig::driver() {
    m_watchdog.feed();
    // True on first use and again after unload(). A new driver must be told about full pages
    // before it opens, as it starts without them.
    if (!m_driver) {
        m_driver = m_makeDriver(m_random.branch());
        if (m_markedPages)
            m_driver->scanFullPages();
    }
    return *m_driver;
}

void Rig::open() {
    driver().open();
}

void Rig::finish() {
    driver().finish();
}

void Rig::close() {
    driver().close();
    if (m_scanner.usb().status().open)
        throw std::runtime_error("The device is still open after closing.");
}

void Rig::unload() {
    m_watchdog.feed();
    // Destroying the driver has to come first: the checks below expect its libraries to be gone
    // and the device released.
    m_driver.reset();
    if (librariesLoaded() != 0)
        throw std::runtime_error("A library has stayed in the process.");
    if (const auto usb = m_scanner.usb().status(); usb.open || usb.allocatedTransfers != 0)
        throw std::runtime_error("The device is still in use after unloading.");
}

size_t Rig::librariesLoaded() {
    return std::ranges::count_if(LIBRARIES, [](const char* name) { return bool{platform::Module::loaded(name)}; });
}

void Rig::varyScanner() {
    m_scanner.firmware().setPageSize(m_random.oneIn(10) ? PAGE_OF_TWO_TRANSFERS : test::SMALL_PAGE);
    m_scanner.firmware().setSheetTime(m_random.among(SHEET_TIMES));
}

void Rig::useFullPages() {
    m_markedPages.emplace();
    m_scanner.firmware().setPageSize(std::nullopt);
    m_scanner.firmware().setSheetTime({});
    m_scanner.firmware().repeatImages(true);
}

void Rig::loadPaper(size_t sheets) {
    m_scanner.firmware().loadPaper(sheets, {.edit = m_markedPages ? markBitmap : decltype(simulator::Sheet::edit){}});
}

Ending Rig::scan(size_t pagesWanted, const Work& work) {
    auto& firmware = m_scanner.firmware();
    // Drops what earlier jobs left behind. This must happen before start(), after which images of
    // the new job may arrive.
    firmware.takeSentImages();
    m_outstanding.clear();
    // Read before the start, while the job's sheets are all still in the feeder.
    const size_t pagesInFeeder = firmware.status().sheetsInFeeder * PAGES_PER_SHEET;
    Random random = m_random.branch();
    if (!driver().start())
        return Ending::Failed;

    Pixels page;
    microseconds pace{};
    // `pages` is the number already received and checked. With pagesWanted 5, `work` runs six
    // times, with 0 to 5, and the job is abandoned before a sixth page is requested. The caller
    // still has to call finish().
    for (size_t pages = 0;; ++pages) {
        if (work) {
            work(pages);
        } else {
            if (pages == 0 || random.oneIn(PAGES_PER_PACE))
                pace = random.among(PAGE_TIMES);
            std::this_thread::sleep_for(random.upTo(pace));
        }
        if (pages == pagesWanted)
            return Ending::Abandoned;

        const News news = driver().next(page);
        if (news == News::Page)
            check(page, pages + 1);
        else if (news == News::Failed)
            return Ending::Failed;
        else if (pages == pagesInFeeder)
            return Ending::Complete;
        else
            throw std::runtime_error(formatText("It counts as complete with %zu of %zu pages.", pages, pagesInFeeder));
    }
}

void Rig::scanCleanly(size_t sheets) {
    loadPaper(sheets);
    if (scan() != Ending::Complete)
        throw std::runtime_error("A job without a fault has failed.");
    finish();
    // Lets the commands that fail() lists begin after the last clean job.
    m_scanner.firmware().clearCommands();
}

size_t Rig::pagesOutstanding() {
    // Taking the images removes them from the scanner's record, so each is queued once however
    // often this is called. One with fewer bytes than its pixels need was cut short and is not
    // expected to arrive.
    for (const simulator::SentImage& image : m_scanner.firmware().takeSentImages()) {
        if (image.size >= image.page.rowSize() * image.page.size.height)
            m_outstanding.push_back(image.page);
    }
    return m_outstanding.size();
}

// No two sides of any sheets look alike, so the pixels also tell a page that is lost, repeated or out of order.
void Rig::check(const Pixels& page, size_t number) {
    // The call also fetches newly sent pages, so it must come before front().
    if (pagesOutstanding() == 0)
        throw std::runtime_error(formatText("Page %zu was not sent in this job.", number));
    const simulator::Page expected = m_outstanding.front();
    m_outstanding.pop_front();
    if (m_markedPages) {
        if (expected.size != FULL_PAGE) {
            throw std::runtime_error(formatText("Page %zu has %u x %u pixels, not those of A4 at 300 dpi.", number,
                                                expected.size.width, expected.size.height));
        }
        return m_markedPages->check(page, expected, number);
    }
    if (simulator::checksum(page) != simulator::checksum(simulator::renderPage(expected))) {
        throw std::runtime_error(formatText("Page %zu is not side %u of sheet %s.", number, expected.side,
                                            std::to_string(expected.sheet).c_str()));
    }
}

} // namespace kestra::endurance
