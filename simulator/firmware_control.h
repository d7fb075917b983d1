// How a test steers the simulated scanner's firmware. docs/protocol.md describes what the firmware says on the wire.
//
// Every function may be called from any thread, with the device open or closed. Everything that is set here outlives a
// connection, as do the profiles, the paper and an error; the state, the brake and the sheet limit do not.
#pragma once

#include "profile/profile_data.h"
#include "simulator/pages/page.h"

#include <kestra/api.h>

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra::simulator {

constexpr size_t ALWAYS = std::numeric_limits<size_t>::max();
constexpr size_t ALL_IMAGES = std::numeric_limits<size_t>::max();

// What stops a scan. The scanner reports it, turns not ready and refuses with ERR_SCANNER_ERRORACTIVE until clearError.
struct Fault {
    uint32_t type = CTYPE_SCANERROR_UNKNOWN;
    int32_t detail = 0;
    size_t imagesBefore = 0; // how many images of the sheet still arrive
};

constexpr Fault PAPER_JAM{CTYPE_SCANERROR_PAPERJAM, 131, 0};
constexpr Fault DOUBLE_FEED{CTYPE_SCANERROR_DOUBLEFEED, 140, ALL_IMAGES};

struct Sheet {
    // With the side's blank-page detection on, a blank side is marked, and sent without an image if the profile
    // deletes.
    bool blankFront = false;
    bool blankBack = false;

    int32_t barcodeType = 0; // as in ImageProperties_t; the codes are reported whatever the profile says
    std::string barcode;
    std::string qrCode;
    int32_t patchCode = 0;

    bool doubleFeed = false;    // only marks the images; DOUBLE_FEED marks them and stops the scan
    std::optional<Fault> fault; // the sheet is used up by it

    // Changes each image of the sheet just before it is sent; nothing is corrected afterwards, not even `size`. It runs
    // on the firmware's thread.
    std::function<void(ImageInfo_t& info, std::vector<uint8_t>& file)> edit;
};

// An image of a sheet, as it was sent.
struct SentImage {
    Page page; // for renderPage
    uint32_t stream = KES_IP_STREAM_COLOR;
    size_t size = 0;
    uint64_t checksum = 0;     // of the file
    std::vector<uint8_t> file; // empty above the size given to keepFilesUpTo
};

struct File {
    std::string name;
    std::string content;

    bool operator==(const File&) const = default;
};

struct FirmwareStatus {
    uint32_t state = KES_STATE_OFFLINE; // offline until "connect"
    bool braked = false;
    bool errorActive = false;
    bool editing = false;
    uint32_t sheetLimit = 0; // of the last "setsheets"
    size_t sheetsInFeeder = 0;
    uint64_t sheetsFed = 0; // ever, which is also the last sheet's sequence id
    uint64_t imagesSent = 0;
    size_t filesReceived = 0;
    bool rightFeeder = false;
    bool upperOutput = false;
    bool rearOutput = false;
};

class FirmwareControl {
public:
    // ---- What has happened. A wait gives up after a minute. A long run must clear or take the records. ----

    virtual FirmwareStatus status() const = 0;

    // The condition runs under the firmware's lock, so it must not call this interface.
    [[nodiscard]] virtual bool waitUntil(const std::function<bool(const FirmwareStatus&)>& condition) const = 0;

    // The whole texts of the commands received, oldest first: those whose first word is `keyword`, or else all.
    virtual std::vector<std::string> commands(std::string_view keyword = {}) const = 0;

    // Waits until `count` such commands have been dealt with, in whichever way.
    [[nodiscard]] virtual bool waitForCommand(std::string_view keyword, size_t count = 1) const = 0;
    virtual void clearCommands() = 0;

    // The images of sheets sent since the last call. An image is listed before the host can see it.
    virtual std::vector<SentImage> takeSentImages() = 0;
    virtual void keepFilesUpTo(size_t bytes) = 0; // 1 MB at first

    // From now on each stream of each side is rendered once, and later sheets whose image would differ only in the
    // drawing that their sequence id gives get that file again, with their own header and edit. A page of A4 at
    // 300 dpi then costs a copy instead of a rendering, and every side looks alike but for what its sheet's edit
    // changes.
    virtual void repeatImages(bool repeat) = 0; // off at first

    virtual std::vector<File> receivedFiles() const = 0;

    // ---- Profiles. At first there are "remote", which is in effect and takes what the host sends, "Invoices" and
    // "Photos". The remote and the default profile scan both sides of A4 in colour at 200 dpi, as BMP. ----

    // The profile in effect, with its running counters.
    virtual ProfileData profile() const = 0;

    // The text of the last "config" that was accepted, or nothing. Any readable profile is; test its validity yourself.
    virtual std::string lastProfileText() const = 0;

    virtual void setProfile(const ProfileData& profile) = 0; // as if the host had sent it
    virtual void setDefaultProfile(const ProfileData& profile) = 0;
    virtual void setStoredProfiles(const std::vector<ProfileData>& profiles) = 0; // listed after "remote"

    // The schema that "connect_ack" names and that heads the scanner's profile texts.
    virtual void setSchema(int32_t schema) = 0;

    // ---- Equipment ----

    // Gives every image this size, whatever the paper and the resolution; nothing goes back to the profile's.
    virtual void setPageSize(std::optional<PixelSize> size) = 0;

    // The time before each sheet. At first there is none, and the scanner is as fast as the link.
    virtual void setSheetTime(std::chrono::microseconds time) = 0;

    // A side's colour profile, of which there is none at first. It is announced to the host, and embedded in colour
    // TIFF and JPEG images when the profile attaches it or asks for a conversion.
    virtual void setIccProfile(uint32_t side, std::vector<uint8_t> profile) = 0;

    virtual void setLogFiles(std::vector<File> files) = 0; // "getlastlogfiles" gets the last one

    // ---- The operator ----

    // Puts `copies` of a sheet at the end of the stack; any number takes the same memory.
    virtual void loadPaper(size_t copies, const Sheet& sheet = {}) = 0;
    virtual void removePaper() = 0;
    virtual void setNextFeederLoaded(bool loaded) = 0;

    // Presses the start button. Tells whether the scanner was ready.
    virtual bool startAtDevice() = 0;

    // A fault that belongs to no sheet, such as an opened cover; its sequence id is 0.
    virtual void raiseFault(const Fault& fault) = 0;
    virtual void clearError() = 0;

    // End the edit that "editconfig" began: with a profile's text or name, which takes effect if the scanner can read
    // or knows it; with an empty text for no change; or with a refusal.
    virtual void finishEdit(std::string_view result) = 0;
    virtual void cancelEdit(uint32_t code = ERR_SCANNER_EDITING) = 0;

    // ---- Feeding step by step. Grants add up, and a grant of 0 only closes the gate. ----

    // From now on only granted sheets are picked. The scan stays open for as long as a sheet waits at the gate.
    virtual void stepSheets(size_t sheets) = 0;

    // From now on only granted images are sent, unless "pause" asks for the rest of the sheet.
    virtual void stepImages(size_t images) = 0;

    virtual void runFreely() = 0;

    // ---- Misbehaving, for the next `times` commands whose first word is `keyword`. The oldest rule applies. ----

    // The command has no effect and gets `reply` instead of its answer, or none if that is empty.
    virtual void answer(std::string_view keyword, std::string_view reply, size_t times = 1) = 0;

    void refuse(std::string_view keyword, uint32_t code, size_t times = 1) {
        answer(keyword, std::string(keyword) + "_nack " + std::to_string(code), times);
    }

    void ignore(std::string_view keyword, size_t times = 1) { answer(keyword, {}, times); }

    // The command is put aside, and carried out and answered by releaseWithheld. Later commands overtake it.
    virtual void withhold(std::string_view keyword, size_t times = 1) = 0;
    virtual void releaseWithheld() = 0;

    // Drops all rules.
    virtual void behave() = 0;

    // Send at once, behind whatever is on its way, or not at all while the device is closed. Of `info`, the first
    // `length` bytes go out and the file follows at `imageOffset`; where those are 0 they become the record's size.
    virtual void sendText(std::string_view text) = 0;
    virtual void sendImage(const ImageInfo_t& info, Bytes file) = 0;

protected:
    ~FirmwareControl() = default;
};

} // namespace kestra::simulator
