#pragma once

#include "simulator/firmware/profile_bank.h"
#include "simulator/firmware/sheet_images.h"

#include <deque>

namespace kestra::simulator {

// Sends a text to the host.
using Say = std::function<void(std::string_view)>;

// The feeder, the sheet under the cameras and the scanner's state, with the notices that tell the host of them.
//
//   offline -connect-> not ready <-setReady-> ready -start-> scanning
//
// A scan ends between two sheets: when it is paused, at the sheet limit or with the feeder empty. The scanner is then
// ready or not as it was last told. A fault ends it at once, and makes the scanner not ready.
class PaperPath {
public:
    PaperPath(Say say, ProfileBank& profiles, const Equipment& equipment);

    uint32_t state() const;
    void describe(FirmwareStatus& status) const;
    bool hasError() const { return m_errorActive; }
    bool hasPaper() const { return !m_stack.empty(); }
    bool isPausing() const { return m_session.pausing; }

    void connect();
    void disconnect() { m_session = {}; } // the sheet under the cameras is lost
    void setReady(bool ready);
    void setSheetLimit(uint32_t sheets) { m_session.sheetLimit = sheets; }
    void setBraked(bool braked) { m_session.braked = braked; }
    void start();
    void pause(); // answers once the scan has ended

    void loadPaper(size_t copies, const Sheet& sheet);
    void removePaper();
    void setNextFeederLoaded(bool loaded);
    void raiseFault(const Fault& fault, uint64_t seqId);
    void clearError() { m_errorActive = false; }

    // A scan is a run of these steps, each taken when the caller sees fit.
    bool wantsSheet() const { return m_session.scanning && !m_session.braked && m_session.images.empty(); }
    void pickSheet();
    const PlannedImage* nextImage() const { return m_session.images.empty() ? nullptr : &m_session.images.front(); }
    void imageSent();

private:
    struct Batch {
        Sheet sheet;
        size_t copies;
    };

    struct Session {
        bool connected = false;
        bool ready = false;
        bool scanning = false;
        bool braked = false;
        bool pausing = false;
        uint32_t sheetLimit = 0;
        uint32_t sheetsScanned = 0;
        std::optional<bool> reportedPaper;

        // Of the sheet under the cameras.
        std::deque<PlannedImage> images;
        std::optional<Fault> fault;
    };

    void finishSheet();
    void endScan();
    void notify(std::string_view keyword, uint64_t number) const;
    void reportState() const;
    void reportPaper();

    Say m_say;
    ProfileBank& m_profiles;
    const Equipment& m_equipment;
    std::deque<Batch> m_stack;
    bool m_nextFeederLoaded = false;
    bool m_errorActive = false;
    uint64_t m_sheetsFed = 0;
    Session m_session;
};

} // namespace kestra::simulator
