/*
 * Arranges one fault for one job, runs the job through the rig and judges how it ended. The
 * arrange method of the table entry prepares a Mishap: it plants the fault beforehand, has the
 * application leave early, or starts a thread that waits for its moment and strikes during the
 * job. After the scan, judge compares the ending with the demand, the application reacts, and
 * clear puts the scanner right before anything is opened again.
 */
#include "bench/endurance/faults.h"

#include "platform/text.h"

#include <thread>

namespace kestra::endurance {
namespace {

using namespace std::chrono_literals;
using platform::sleepFor;
using Stop = const platform::StopToken&;

constexpr size_t MOST_SHEETS = 20;
constexpr auto LONGEST_DELAY = 300ms;
constexpr auto BEYOND_TIMEOUT = 11s;
constexpr size_t MOST_BAD_BYTES = 2000;

// The scanner never refuses "continue".
constexpr std::string_view REFUSABLE_COMMANDS[] = {"config", "setsheets", "brake", "ready", "start", "notready"};
constexpr std::string_view JOB_COMMANDS[] = {"config", "setsheets", "brake", "ready", "start", "notready", "continue"};
constexpr uint32_t REFUSALS[] = {ERR_SCANNER_NOTREADY, ERR_SCANNER_NOTIDLE, ERR_SCANNER_ERRORACTIVE};

constexpr simulator::Fault OPEN_COVER{CTYPE_SCANERROR_INTERLOCK, 110};

} // namespace

// One fault in one job. What has to happen while the application is busy happens on a thread of its own.
class Mishap {
public:
    explicit Mishap(Rig& rig)
        : m_usb(rig.scanner().usb()), m_firmware(rig.scanner().firmware()), m_random(rig.random().branch()) {}

    size_t pagesWanted() const { return m_pagesWanted; }

    // Ends the fault as the operator would. Tells whether it had struck.
    bool clear() {
        // Ending the thread first keeps it from striking after the repairs, and m_struck, which it
        // writes, is read only once it is gone.
        m_saboteur.reset();
        m_firmware.behave();
        m_firmware.releaseWithheld();
        m_firmware.clearError();
        m_usb.plugIn();
        // A refusal has no thread to set m_struck, so the arrival of its command decides.
        return m_struck || (!m_command.empty() && commandHasCome());
    }

    // ---- Each of these loads the paper and sets up its fault. ----

    void jam() {
        simulator::Fault fault = simulator::PAPER_JAM;
        fault.imagesBefore = m_random.below(PAGES_PER_SHEET + 1);
        loadPaperWith({.fault = fault});
    }

    void doubleFeed() { loadPaperWith({.fault = simulator::DOUBLE_FEED}); }

    void cutImage() {
        // The side is drawn now, not when the edit runs. Only the file is halved, while info keeps
        // its values.
        loadPaperWith({.edit = [side = m_random.below(PAGES_PER_SHEET)](ImageInfo_t& info, std::vector<uint8_t>& file) {
            if (info.imageproperties.side == side)
                file.resize(file.size() / 2);
        }});
    }

    void refusal() {
        m_command = m_random.among(REFUSABLE_COMMANDS);
        m_firmware.refuse(m_command, m_random.among(REFUSALS));
        m_firmware.loadPaper(m_sheets);
    }

    void lateReply() {
        atSomeCommand([this](Stop stop) {
            sleepFor(stop, m_random.upTo(LONGEST_DELAY));
            m_firmware.releaseWithheld();
        });
    }

    // The scanner obeys at once, but nothing that it says arrives before the host has given up.
    void overdueReply() {
        atSomeCommand([this](Stop) {
            // Held before the command is released, or the reply could slip through.
            m_usb.holdCompletions(true);
            m_firmware.releaseWithheld();
            // Unlike sleepFor, this takes no stop token, so the hold lasts the full 11 seconds and
            // outlives the libraries' ten-second time-outs even if the job ends sooner.
            std::this_thread::sleep_for(BEYOND_TIMEOUT);
            m_usb.holdCompletions(false);
        });
    }

    void openCover() {
        atSomeMoment([this](Stop stop) {
            m_firmware.raiseFault(OPEN_COVER);
            sleepFor(stop, m_random.upTo(LONGEST_DELAY));
            m_firmware.clearError();
        });
    }

    void badBytes() {
        atSomeMoment([this](Stop) {
            std::vector<uint8_t> bytes(1 + m_random.below(MOST_BAD_BYTES));
            std::ranges::generate(bytes, [&] { return static_cast<uint8_t>(m_random.below(UINT8_MAX + 1)); });
            m_usb.send(std::move(bytes));
        });
    }

    void silence() {
        atSomeMoment([this](Stop stop) {
            m_usb.holdCompletions(true);
            sleepFor(stop, m_random.upTo(LONGEST_DELAY));
            m_usb.holdCompletions(false);
        });
    }

    void stall() {
        atSomeMoment([this](Stop) { m_usb.setStalled(true); });
    }

    void unplug() {
        // Nothing plugs the scanner in again until clear does, after the application has reacted.
        atSomeMoment([this](Stop) { m_usb.unplug(); });
    }

    void walkAway() {
        // With 3 sheets this draws 0 to 6 pages: 0 leaves before the first page, 6 after the last.
        m_pagesWanted = m_random.below(m_sheets * PAGES_PER_SHEET + 1);
        m_firmware.loadPaper(m_sheets);
        m_struck = true;
    }

private:
    using Strike = platform::Worker::Body;

    void loadPaperWith(const simulator::Sheet& badSheet) {
        // With 5 sheets and 2 drawn here, the feeder gets 2 good sheets, the bad one and 5 - 2 - 1
        // = 2 more. The fault lies in the paper, so it counts as struck from the start.
        const size_t sheetsBefore = m_random.below(m_sheets);
        m_firmware.loadPaper(sheetsBefore);
        m_firmware.loadPaper(1, badSheet);
        m_firmware.loadPaper(m_sheets - sheetsBefore - 1);
        m_struck = true;
    }

    bool commandHasCome() const { return !m_firmware.commands(m_command).empty(); }

    void atSomeCommand(Strike strike) {
        m_command = m_random.among(JOB_COMMANDS);
        m_firmware.withhold(m_command);
        when([this] { return commandHasCome(); }, std::move(strike));
    }

    // One moment in four lies among the commands that start the job.
    void atSomeMoment(Strike strike) {
        const bool early = m_random.oneIn(4);
        // Counts from what has been sent already: with 40 images sent and 3 sheets, the target
        // lies from 40 to 46. At 40, only the wait for a command delays the strike.
        const uint64_t images = m_firmware.status().imagesSent + m_random.below(m_sheets * PAGES_PER_SHEET + 1);
        const auto hasCome = [this, early, images] {
            return !m_firmware.commands().empty() && (early || m_firmware.status().imagesSent >= images);
        };
        when(hasCome, std::move(strike));
    }

    void when(std::function<bool()> hasCome, Strike strike) {
        m_firmware.loadPaper(m_sheets);
        m_saboteur.emplace([this, hasCome = std::move(hasCome), strike = std::move(strike)](Stop stop) {
            // Looks about once a millisecond. If the stop comes first, nothing strikes and
            // m_struck stays false.
            while (!stop.stop_requested() && !hasCome())
                sleepFor(stop, 1ms);
            m_struck = !stop.stop_requested();
            if (m_struck)
                strike(stop);
        });
    }

    simulator::UsbControl& m_usb;
    simulator::FirmwareControl& m_firmware;
    // Left to the thread once that runs: the methods that start it draw their own numbers
    // beforehand.
    Random m_random;
    const size_t m_sheets = 1 + m_random.below(MOST_SHEETS);
    size_t m_pagesWanted = ALL_PAGES;
    std::string_view m_command;
    bool m_struck = false;
    // Declared last and so destroyed first, because its thread uses the other members. This
    // matters when judge throws and clear is never reached.
    std::optional<platform::Worker> m_saboteur;
};

namespace {

using enum Fault::Demand;
using enum Fault::Reaction;
constexpr bool SLOW = true;

// clang-format off
constexpr Fault FAULTS[] = {
    {"jam",                &Mishap::jam,          Report,     Finish},
    {"double-feed",        &Mishap::doubleFeed,   Report,     Finish},
    {"open-cover",         &Mishap::openCover,    Honesty,    Finish},
    {"refusal",            &Mishap::refusal,      Honesty,    Finish},
    {"late-reply",         &Mishap::lateReply,    Completion, Finish},
    {"silence",            &Mishap::silence,      Completion, Finish},
    {"bad-bytes",          &Mishap::badBytes,     Honesty,    Reopen},
    {"cut-image",          &Mishap::cutImage,     Honesty,    Reopen},
    {"cancel",             &Mishap::walkAway,     Honesty,    Finish},
    {"close",              &Mishap::walkAway,     Honesty,    Close},
    {"unload",             &Mishap::walkAway,     Honesty,    Unload},
    {"unplug-then-unload", &Mishap::unplug,       Honesty,    Unload, SLOW},
    {"unplug",             &Mishap::unplug,       Honesty,    Reopen, SLOW},
    {"stall",              &Mishap::stall,        Honesty,    Reopen, SLOW},
    {"overdue-reply",      &Mishap::overdueReply, Honesty,    Finish, SLOW},
};
// clang-format on

void judge(Rig& rig, const Fault& fault, Ending ending) {
    // Honesty has no check here, as either ending satisfies it.
    if (fault.demand == Completion && ending != Ending::Complete)
        throw std::runtime_error("The job has failed, although nothing was lost.");
    if (fault.demand == Report && ending != Ending::Failed)
        throw std::runtime_error("The fault was not reported.");
    if (fault.demand == Report && rig.pagesOutstanding() != 0)
        throw std::runtime_error(platform::formatText("The report overtook %zu pages.", rig.pagesOutstanding()));
}

} // namespace

std::span<const Fault> allFaults() {
    return FAULTS;
}

std::optional<Ending> scanWithFault(Rig& rig, const Fault& fault) {
    Mishap mishap(rig);
    (mishap.*fault.arrange)();
    const Ending ending = rig.scan(mishap.pagesWanted());
    judge(rig, fault, ending);

    // Close and Unload skip finish, so they may hit a job that is still running. Unload skips
    // close as well.
    if (fault.reaction == Finish || fault.reaction == Reopen)
        rig.finish();
    if (fault.reaction == Reopen || fault.reaction == Close)
        rig.close();
    if (fault.reaction == Unload)
        rig.unload();

    // Comes after the reaction, so that the application has to leave the job with whatever remains
    // of the fault.
    const bool struck = mishap.clear();
    // The other reactions have closed or unloaded the interface, so it is opened anew. After
    // Finish it stays open, and a fault that struck behind a complete job must not spoil the next
    // start.
    if (fault.reaction != Finish)
        rig.open();
    else if (ending == Ending::Complete && fault.demand != Completion)
        rig.dismissLateFault();
    return struck ? std::optional(ending) : std::nullopt;
}

} // namespace kestra::endurance
