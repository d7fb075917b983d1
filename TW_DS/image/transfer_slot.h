#pragma once

#include "TW_DS/application_state.h"
#include "TW_DS/image/held_image.h"
#include "TW_DS/lock_order.h"
#include "TW_DS/manager/dat_device_events.h"
#include "TW_DS/manager/notifier.h"
#include "TW_DS/scanner/source_profile.h"
#include "platform/condition_variable.h"
#include "platform/mutex.h"

#include <chrono>
#include <functional>
#include <memory>

namespace kestra::twain {

// The error code of an image for which there was no memory, beside the API's codes and control message types.
constexpr uint32_t ERROR_NO_MEMORY = 2;

// Where the API's threads and the application meet. The slot holds one image at most, and the API's image thread waits
// until it is free; the rest of the batch queues up in the API, which brakes the scanner. What it holds is an image,
// the error marker in place of one, or nothing (Content).
//
// The phase of the scan, as the slot sees it:
//
//   Idle ----the scanner scans----> Scanning ----an image is stored----> Delivered ----the scanner stops----> Idle
//   Scanning ----the scanner stops, and the application is asked to close----> Idle
//   Idle ----an image is stored----> Ahead ----the scanner scans----> Delivered
//   Delivered, Ahead ----an error is announced----> Scanning, Idle
//   any ----abandonJob, or cancelTransfers unless only an error waits----> Discarding, or Draining when idle
//   Discarding ----the scanner stops----> Draining ----the scanner scans----> Discarding
//   any ----stopDiscarding----> Delivered while the scanner scans, else Idle
//
// Images overtake the notice that the scanner scans, so one may come in Idle; it belongs to the scan that follows. A
// scan that ends in Scanning has delivered nothing since it began or since its last error. Delivered after a discard
// says that the end of the scan that was given up is no news. In Discarding and Draining whatever arrives is dropped,
// and no error is announced. The phase follows the scanner rather than the job, so clear() leaves it alone. Only take()
// changes it, and it logs every change at the log's most detailed level.
//
// Whatever fills the slot in Stage::DsEnabled raises the stage and tells the application, under the slot's lock. The
// locks that are taken inside it are the event queue's and leaves, such as the stage's, the notifier's and the log's.
// It is never held while the API is called or an image is converted.
class TransferSlot {
public:
    struct Neighbours {
        ApplicationState& state;
        Notifier& notifier;
        DatDeviceEvents& events;
        KestraScannerInterface& scanner;
        SourceProfile& profiles;
        std::function<TW_UINT16()> mechanism; // ICAP_XFERMECH, for the API's thread
    };

    struct Error {
        uint64_t seqId = 0; // of the sheet concerned
        uint32_t code = 0;

        // It belongs to no sheet, and hides all later errors until it has been reported.
        bool isHard() const { return seqId == 0; }

        // The scanner's own report, rather than that of a fault on the way from it.
        bool isScannerError() const { return code >= CTYPE_SCANERROR_UNKNOWN && code <= CTYPE_SCANERROR_DOUBLEFEED; }
    };

    struct Content {
        std::shared_ptr<HeldImage> image;
        bool marked = false;

        explicit operator bool() const { return image || marked; }
    };

    struct Metrics {
        uint32_t sheets = 0;
        uint32_t images = 0;
        std::optional<uint64_t> lastSeqId;
        int imagesOfLastSheet = 0;
    };

    enum class Phase { Idle, Scanning, Ahead, Delivered, Discarding, Draining };
    enum class Outlook { NoMore, NotYet, Ready };
    enum class Wait { Briefly, ForAsLongAsItScans };

    explicit TransferSlot(Neighbours neighbours) : m_with(std::move(neighbours)) {}

    // ---- For the API's threads ----

    // One image at a time. Returns when the image has been stored or dropped.
    void setImage(const ImageProperties_t& properties, platform::SharedBuffer file);
    void setError(Error error);
    void setScannerState(uint32_t state);

    // ---- For the thread that has the turn ----

    Content content() const;
    Phase phase() const;

    // The bytes of the image that came last.
    size_t imagedataBytes() const;

    // Of the last image that was searched for one. Null at first.
    std::shared_ptr<const std::vector<uint8_t>> iccProfile() const;

    // Images of fewer bytes are dropped as blank, unless the size is TWBP_DISABLE.
    void setMinimumSizes(int32_t front, int32_t back);

    Metrics metrics() const;

    // At the end of enabling: counts from zero, and announces what came while the stage was still DsConfig.
    void beginJob();

    // Whether an error has yet to be reported.
    bool hasError() const;

    // Hands over the pending error, for reporting. The slot stays marked.
    std::optional<Error> takeError();

    // Gives up the turn while it waits. Below Stage::DsEnabled it does not wait.
    Outlook waitForImage(Wait wait);

    // The application has had the image: from Stage::Xferring back to XferReady.
    void resetImagedata();

    // From Stage::XferReady back to DsEnabled, unless something has come after all. Tells whether the batch is over.
    bool endTransfers();

    // From Stage::XferReady back to DsEnabled. Tells whether images are now being discarded: they are not when only an
    // error was waiting, since good ones may be queued behind it.
    bool cancelTransfers();

    // To Stage::DsConfig, with images being discarded. Tells whether one was waiting.
    bool abandonJob();

    // Waits until an image has been discarded or the scanner's state has changed. Tells whether either happened.
    bool awaitProgress(std::chrono::milliseconds limit);

    // Whether the API has reported a hard error in this job, even if the application has been told since.
    bool hadHardError() const;

    void stopDiscarding();

    // To a stage below DsEnabled, with nothing left of any job. A waiting setImage wakes, and below DsConfig it drops
    // its image.
    void clear(Stage stage);

private:
    using Lock = platform::UniqueLock;

    // What moves the phase on, in the diagram above.
    enum class Event { ScannerScans, ScannerStops, ImageStored, ErrorAnnounced, DiscardBegins, DiscardEnds };

    bool admit(const ImageProperties_t& properties);
    bool isDeleted(const ImageProperties_t& properties, bool hasFile);
    void store(uint64_t seqId, std::shared_ptr<HeldImage> image, uint32_t errorInstead);
    bool awaitChange(uint64_t seen, std::chrono::steady_clock::time_point deadline);

    // The rest expects the lock to be held.
    Phase nextPhase(Event event) const REQUIRES(m_mutex);
    void take(Event event) REQUIRES(m_mutex); // the one place where the phase changes
    bool scanning() const REQUIRES(m_mutex);
    bool discarding() const REQUIRES(m_mutex);
    void awaitFreeSlot(Lock& lock) REQUIRES(m_mutex);
    bool isWanted(uint64_t seqId) REQUIRES(m_mutex);
    bool record(Error error) REQUIRES(m_mutex);
    bool announce() REQUIRES(m_mutex);
    void mark() REQUIRES(m_mutex);
    void announceErrorIfDue() REQUIRES(m_mutex);
    Content release(bool discard) REQUIRES(m_mutex);
    bool countImage(uint64_t seqId, bool discard) REQUIRES(m_mutex);
    void signal() REQUIRES(m_mutex);

    const Neighbours m_with;

    // Guards the fields from m_changes on. The API's image and control threads take it, and the thread that has the
    // turn.
    mutable platform::Mutex m_mutex{lock_order::IMAGE_SLOT};
    // Signalled, with m_changes counted up, whenever the slot may have been freed or filled, an arriving image has been
    // dropped, the job has been ended or the scanner's state has been reported.
    platform::ConditionVariable m_changed;
    uint64_t m_changes GUARDED_BY(m_mutex) = 0;
    uint64_t m_changesSeen GUARDED_BY(m_mutex) = 0; // by awaitProgress

    Content m_content GUARDED_BY(m_mutex);
    size_t m_imagedataBytes GUARDED_BY(m_mutex) = 0;
    std::shared_ptr<const std::vector<uint8_t>> m_iccProfile GUARDED_BY(m_mutex);
    std::optional<Error> m_error GUARDED_BY(m_mutex);
    bool m_errorUnannounced GUARDED_BY(m_mutex) =
        false; // it is to be announced in Stage::DsEnabled, unless an image comes first
    bool m_hadHardError GUARDED_BY(m_mutex) = false;
    Phase m_phase GUARDED_BY(m_mutex) = Phase::Idle;

    // Jobs that clear, abandonJob or a discarding cancelTransfers have ended, and how many had ended when the image
    // that setImage has in hand was let in. The lock is given up while that image is converted.
    uint64_t m_jobsEnded GUARDED_BY(m_mutex) = 0;
    uint64_t m_arrivalJob GUARDED_BY(m_mutex) = 0;

    std::array<int32_t, SIDE_COUNT> m_minimumSizes GUARDED_BY(m_mutex){TWBP_DISABLE, TWBP_DISABLE};
    Metrics m_metrics GUARDED_BY(m_mutex);
};

} // namespace kestra::twain
