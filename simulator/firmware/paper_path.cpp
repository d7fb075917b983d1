/*
 * Moves sheets from the feeder's stack through a scan and tells the host of each step. pickSheet()
 * turns the top sheet into a queue of images, imageSent() removes them one by one, and the last
 * one leads to finishSheet(), which lets the scan go on or ends it. Stack, error flag and sheet
 * count lie outside the session, whose fields hold the connection and the running scan.
 */
#include "simulator/firmware/paper_path.h"

#include <utility>

namespace kestra::simulator {

PaperPath::PaperPath(Say say, ProfileBank& profiles, const Equipment& equipment)
    : m_say(std::move(say)), m_profiles(profiles), m_equipment(equipment) {}

uint32_t PaperPath::state() const {
    // The order decides: a scan hides readiness, and a lost connection hides both.
    return !m_session.connected ? KES_STATE_OFFLINE
           : m_session.scanning ? KES_STATE_SCANNING
           : m_session.ready    ? KES_STATE_READY
                                : KES_STATE_NOT_READY;
}

void PaperPath::describe(FirmwareStatus& status) const {
    status.state = state();
    status.braked = m_session.braked;
    status.errorActive = m_errorActive;
    status.sheetLimit = m_session.sheetLimit;
    status.sheetsFed = m_sheetsFed;
    for (const Batch& batch : m_stack)
        status.sheetsInFeeder += batch.copies;
}

void PaperPath::connect() {
    m_session.connected = true;
    reportPaper();
    notify("next_feeder_loaded", m_nextFeederLoaded);
}

void PaperPath::setReady(bool ready) {
    m_session.ready = ready;
    // During a scan the change stays silent, and endScan() reports it later.
    if (!m_session.scanning)
        reportState();
}

void PaperPath::start() {
    m_session.scanning = true;
    m_session.sheetsScanned = 0;
    reportState();
}

void PaperPath::pause() {
    m_session.pausing = true;
    // With images still queued, the scan ends only after the last is sent, in finishSheet().
    if (m_session.images.empty())
        endScan();
}

void PaperPath::loadPaper(size_t copies, const Sheet& sheet) {
    // An empty batch must not get in, because pickSheet() would count its copies down below zero.
    if (copies > 0)
        m_stack.push_back({sheet, copies});
    reportPaper();
}

void PaperPath::removePaper() {
    m_stack.clear();
    reportPaper();
}

void PaperPath::setNextFeederLoaded(bool loaded) {
    m_nextFeederLoaded = loaded;
    notify("next_feeder_loaded", loaded);
}

void PaperPath::raiseFault(const Fault& fault, uint64_t seqId) {
    m_errorActive = true;
    // Without a connection only the error flag remains.
    if (!m_session.connected)
        return;

    // The error goes first: a host that sees the scan end must know by then that it was cut short.
    notify("error " + std::to_string(fault.type) + " " + std::to_string(fault.detail), seqId);
    if (!std::exchange(m_session.images, {}).empty())
        notify("available", 0);
    // Cleared before endScan(), so that the state it reports is "notready".
    m_session.ready = false;
    endScan();
}

void PaperPath::pickSheet() {
    if (m_stack.empty())
        return endScan();

    // A copy, since removing the batch would destroy the sheet still in use.
    const Sheet sheet = m_stack.front().sheet;
    if (--m_stack.front().copies == 0)
        m_stack.pop_front();
    ++m_session.sheetsScanned;
    m_session.fault = sheet.fault;
    for (PlannedImage& image : planSheet(m_profiles.current(), m_equipment, sheet, ++m_sheetsFed))
        m_session.images.push_back(std::move(image));
    // Counted after planning, so this sheet's images come from the profile that was current when
    // it was picked.
    m_profiles.countSheet(sheet.patchCode);

    // A sheet without images gets no imageSent() call, so it has to be finished here.
    if (m_session.images.empty())
        finishSheet();
    else
        notify("available", m_session.images.size());
}

void PaperPath::imageSent() {
    m_session.images.pop_front();
    notify("available", m_session.images.size());
    if (m_session.images.empty())
        finishSheet();
}

void PaperPath::finishSheet() {
    reportPaper();
    // A sheet's fault waits until its images are gone and outranks the other reasons to stop. With
    // a limit of 2, the second sheet ends the scan even if the stack holds more.
    if (m_session.fault)
        raiseFault(*m_session.fault, m_sheetsFed);
    else if (m_session.pausing || m_stack.empty() || m_session.sheetsScanned == m_session.sheetLimit)
        endScan();
}

void PaperPath::endScan() {
    m_session.scanning = false;
    reportPaper();
    reportState();
    // The acknowledgement follows the final state, and clearing the flag keeps it to one per
    // pause.
    if (std::exchange(m_session.pausing, false))
        m_say("pause_ack");
}

void PaperPath::notify(std::string_view keyword, uint64_t number) const {
    if (m_session.connected)
        m_say(std::string(keyword) + " " + std::to_string(number));
}

void PaperPath::reportState() const {
    m_say(m_session.scanning ? "state scanning" : m_session.ready ? "state ready" : "state notready");
}

void PaperPath::reportPaper() {
    // Remembers the new value while comparing the old one, so adding sheets to a feeder already
    // reported as loaded sends nothing.
    if (m_session.connected && std::exchange(m_session.reportedPaper, hasPaper()) != hasPaper())
        notify("feeder_loaded", hasPaper());
}

} // namespace kestra::simulator
