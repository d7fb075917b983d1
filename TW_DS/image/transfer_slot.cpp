#include "TW_DS/image/transfer_slot.h"

#include "TW_DS/log.h"

#include <kestra/twain_custom.h>

#include <iterator>
#include <utility>

namespace kestra::twain {
namespace {

// A wait looks at the scanner and the error record at least this often.
constexpr std::chrono::milliseconds WAIT_SLICE{200};

constexpr int32_t WORST_INTEGRITY = 3;

// By TransferSlot::Phase.
constexpr const char* PHASE_NAMES[] = {"Idle", "Scanning", "Ahead", "Delivered", "Discarding", "Draining"};
static_assert(std::size(PHASE_NAMES) == static_cast<size_t>(TransferSlot::Phase::Draining) + 1);

const char* textOf(bool flag) {
    return flag ? "true" : "false";
}

// The log shows the marker as the address 1.
const void* addressOf(const TransferSlot::Content& content) {
    return content.image ? content.image->imagedata.data() : reinterpret_cast<const void*>(uintptr_t{content.marked});
}

void logReceived(TransferSlot::Error error) {
    logError("Received error ", error.code, " for seqId ", error.seqId);
}

} // namespace

// ---- The phase ----

TransferSlot::Phase TransferSlot::nextPhase(Event event) const {
    switch (event) {
    case Event::ScannerScans:
        if (m_phase == Phase::Idle)
            return Phase::Scanning;
        // An image that overtook the notice belongs to this scan.
        if (m_phase == Phase::Ahead)
            return Phase::Delivered;
        return m_phase == Phase::Draining ? Phase::Discarding : m_phase;
    case Event::ScannerStops:
        if (!scanning())
            return m_phase;
        return discarding() ? Phase::Draining : Phase::Idle;
    case Event::ImageStored:
        if (m_phase == Phase::Idle)
            return Phase::Ahead;
        return m_phase == Phase::Scanning ? Phase::Delivered : m_phase;
    case Event::ErrorAnnounced:
        // Once the application has heard of an error, a scan that brings nothing more ends with a request to close.
        if (m_phase == Phase::Ahead)
            return Phase::Idle;
        return m_phase == Phase::Delivered ? Phase::Scanning : m_phase;
    case Event::DiscardBegins:
        return scanning() ? Phase::Discarding : Phase::Draining;
    case Event::DiscardEnds:
        // If the end of the discarded scan is still to be reported, it is no news to the application.
        return scanning() ? Phase::Delivered : Phase::Idle;
    }
    return m_phase;
}

void TransferSlot::take(Event event) {
    const Phase next = nextPhase(event);
    if (next == m_phase)
        return;
    // A line for each would crowd the ordinary log, and they serve only to follow a race.
    logTrace("[Slot] ", PHASE_NAMES[static_cast<size_t>(m_phase)], " -> ", PHASE_NAMES[static_cast<size_t>(next)]);
    m_phase = next;
}

bool TransferSlot::scanning() const {
    return m_phase == Phase::Scanning || m_phase == Phase::Delivered || m_phase == Phase::Discarding;
}

bool TransferSlot::discarding() const {
    return m_phase == Phase::Discarding || m_phase == Phase::Draining;
}

TransferSlot::Phase TransferSlot::phase() const {
    const Lock lock(m_mutex);
    return m_phase;
}

// ---- The image ----

void TransferSlot::setImage(const ImageProperties_t& properties, platform::SharedBuffer file) {
    const uint64_t seqId = properties.seqId;
    try {
        if (!admit(properties))
            return;

        const bool deleted = isDeleted(properties, static_cast<bool>(file));
        if (deleted)
            m_with.events.postEvent(TWDE_IMAGEDELETED);
        if (properties.doubleFeed == 1)
            m_with.events.postEvent(TWDE_PAPERDOUBLEFEED);
        if (properties.integrity > 0 && properties.integrity <= WORST_INTEGRITY)
            m_with.events.postEvent(KESDE_INTEGRITYFAILED);

        if (!deleted && file.size() > 0)
            store(seqId, std::make_shared<HeldImage>(properties, std::move(file), m_with.mechanism()), 0);
    } catch (const std::bad_alloc&) {
        logError("Set Image: Not enough memory available");
        store(seqId, nullptr, ERROR_NO_MEMORY);
    } catch (const std::exception& misfit) {
        logError("Set Image: ", misfit.what());
        store(seqId, nullptr, CTYPE_SCANERROR_UNKNOWN);
    }
    logInfo("Set Image: returning sid ", seqId);
}

// The image's counters and events are made known only once the application is done with the image before it.
bool TransferSlot::admit(const ImageProperties_t& properties) {
    const uint64_t seqId = properties.seqId;
    Lock lock(m_mutex);
    m_arrivalJob = m_jobsEnded;
    logInfo("Set Image: wait for previous image == nullptr, is ", addressOf(m_content), " sid ", seqId);
    awaitFreeSlot(lock);
    logInfo("Set Image: finished waiting, image is now ", addressOf(m_content), " sid ", seqId);
    m_imagedataBytes = 0;

    if (m_with.state.stage() >= Stage::DsConfig) {
        SourceProfile::Counters counters;
        for (size_t index = 0; index < counters.size(); ++index)
            counters[index] = static_cast<int32_t>(properties.counter[index]);
        m_with.profiles.noteCounters(counters);
    }
    return isWanted(seqId);
}

bool TransferSlot::isDeleted(const ImageProperties_t& properties, bool hasFile) {
    const uint32_t side = properties.side;
    if (!hasFile && properties.size != 0)
        logWarning("Image pointer is null but positive bytes reported. Resetting bytes to 0");

    const Lock lock(m_mutex);
    const int32_t minimum = side < SIDE_COUNT ? m_minimumSizes[side] : TWBP_DISABLE;
    if (minimum == TWBP_DISABLE || (hasFile ? properties.size : 0) >= static_cast<uint32_t>(minimum))
        return !hasFile;
    logInfo("Set Image: removing ", side == KES_IP_SIDE_FRONT ? "front" : "back", " image with size ",
            uint32_t{properties.size}, " for seqid ", uint64_t{properties.seqId});
    return true;
}

// An image that could not be converted leaves a hard error in its place in the batch.
void TransferSlot::store(uint64_t seqId, std::shared_ptr<HeldImage> image, uint32_t errorInstead) {
    Lock lock(m_mutex);
    awaitFreeSlot(lock);
    // The lock was given up for the conversion, and the job may have been ended and the next begun meanwhile.
    if (m_arrivalJob != m_jobsEnded) {
        logInfo("discarding remaining image ", seqId);
        return;
    }
    if (!isWanted(seqId))
        return;

    if (!image) {
        record({0, errorInstead});
        mark();
        return;
    }
    if (image->iccProfile)
        m_iccProfile = std::make_shared<std::vector<uint8_t>>(std::move(*image->iccProfile));
    m_imagedataBytes = image->imagedata.size();
    take(Event::ImageStored);
    m_content.image = std::move(image);
    if (announce())
        logInfo("Set Image: notified application sid ", seqId);
    signal();
}

void TransferSlot::setError(Error error) {
    // Notices overtake images. If the application heard of a jam first, it would give up the sheets before it.
    const bool imagesAhead = !error.isHard() && m_with.scanner.ImagesAvailable() != 0;
    // A cover that is opened between two scans concerns neither of them.
    const bool whileIdle =
        error.isHard() && error.isScannerError() && m_with.scanner.GetScannerState() != KES_STATE_SCANNING;

    const Lock lock(m_mutex);
    if (whileIdle && m_with.state.stage() < Stage::DsEnabled) {
        logReceived(error);
        return;
    }
    m_hadHardError |= error.isHard();
    if (!record(error) || m_with.state.stage() != Stage::DsEnabled)
        return;
    m_errorUnannounced = true;
    if (!imagesAhead)
        announceErrorIfDue();
}

void TransferSlot::setScannerState(uint32_t state) {
    const Lock lock(m_mutex);
    const bool scans = state == KES_STATE_SCANNING;
    if (scans && !scanning()) {
        take(Event::ScannerScans);
        m_with.events.postEvent(KESDE_START);
    } else if (!scans && scanning()) {
        announceErrorIfDue();
        // Nothing has come of this scan since it began, or since its last error.
        if (m_phase == Phase::Scanning) {
            m_with.notifier.post(MSG_CLOSEDSREQ, {},
                                 "Scanner state: notified application to close, because no images delivered");
        }
        take(Event::ScannerStops);
    }
    signal();
}

TransferSlot::Content TransferSlot::content() const {
    const Lock lock(m_mutex);
    return m_content;
}

size_t TransferSlot::imagedataBytes() const {
    const Lock lock(m_mutex);
    return m_imagedataBytes;
}

std::shared_ptr<const std::vector<uint8_t>> TransferSlot::iccProfile() const {
    const Lock lock(m_mutex);
    return m_iccProfile;
}

void TransferSlot::setMinimumSizes(int32_t front, int32_t back) {
    const Lock lock(m_mutex);
    m_minimumSizes = {front, back};
}

TransferSlot::Metrics TransferSlot::metrics() const {
    const Lock lock(m_mutex);
    return m_metrics;
}

void TransferSlot::beginJob() {
    const Lock lock(m_mutex);
    m_metrics = {};
    if (m_content) {
        announce();
    } else if (m_error && !m_errorUnannounced) {
        m_errorUnannounced = true;
        if (!scanning())
            announceErrorIfDue();
    }
}

bool TransferSlot::hasError() const {
    const Lock lock(m_mutex);
    return m_error.has_value();
}

std::optional<TransferSlot::Error> TransferSlot::takeError() {
    const Lock lock(m_mutex);
    return std::exchange(m_error, std::nullopt);
}

TransferSlot::Outlook TransferSlot::waitForImage(Wait wait) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Lock lock(m_mutex);
    logInfo("Wait for Image, image data is nullptr is ", textOf(!m_content));

    for (int slices = 0, waits = 0; !m_content; ++waits) {
        // The scanner counts as scanning until setImage has returned with the last image. So ask first, then look.
        const uint64_t seen = m_changes;
        lock.unlock();
        const bool scanning = m_with.scanner.GetScannerState() == KES_STATE_SCANNING;
        lock.lock();
        if (m_content)
            break;
        if (m_with.state.stage() < Stage::DsEnabled)
            return Outlook::NoMore;
        // A hard error leaves the rest of the sheet one slice in which to arrive.
        if (m_error && (!scanning || (m_error->isHard() && slices > 0))) {
            mark();
            break;
        }
        if (!scanning) {
            lock.unlock();
            if (waits > 0) {
                logInfo("aborting since scanner stopped");
                m_with.scanner.ScanStop();
            }
            return Outlook::NoMore;
        }
        if (wait == Wait::Briefly && slices > 0)
            return Outlook::NotYet;

        const auto waited = slices * WAIT_SLICE;
        lock.unlock();
        const bool changed = awaitChange(seen, start + waited + WAIT_SLICE);
        lock.lock();
        logInfo("waited for ", waited.count(), "ms , imagedata is ", m_content ? "not nullptr" : "nullptr");
        slices += changed ? 0 : 1;
    }
    return Outlook::Ready;
}

bool TransferSlot::awaitChange(uint64_t seen, std::chrono::steady_clock::time_point deadline) {
    const ApplicationState::Pause pause(m_with.state);
    Lock lock(m_mutex);
    return m_changed.wait_until(lock, deadline, [&]() REQUIRES(m_mutex) { return m_changes != seen; });
}

void TransferSlot::resetImagedata() {
    Content released; // outlives the lock: giving a large page back to the system takes a while
    const Lock lock(m_mutex);
    m_with.state.moveTo(Stage::XferReady);
    logInfo("Reset next image");
    released = release(false);
    logInfo("unlocking mutex data");
}

bool TransferSlot::endTransfers() {
    const Lock lock(m_mutex);
    if (m_with.state.stage() != Stage::XferReady)
        return true;
    if (m_error && !m_content)
        mark();
    if (m_content)
        return false;
    logInfo("No images available");
    m_with.state.moveTo(Stage::DsEnabled);
    return true;
}

bool TransferSlot::cancelTransfers() {
    Content released;
    const Lock lock(m_mutex);
    m_with.state.moveTo(Stage::DsEnabled);
    const bool discard = !m_content.marked;
    if (discard) {
        take(Event::DiscardBegins);
        ++m_jobsEnded;
    }
    released = release(true);
    return discard;
}

bool TransferSlot::abandonJob() {
    Content released;
    const Lock lock(m_mutex);
    m_with.state.moveTo(Stage::DsConfig);
    take(Event::DiscardBegins);
    ++m_jobsEnded;
    if (m_content)
        released = release(true);
    signal();
    return released.image != nullptr;
}

bool TransferSlot::awaitProgress(std::chrono::milliseconds limit) {
    Lock lock(m_mutex);
    const bool progressed =
        m_changed.wait_for(lock, limit, [&]() REQUIRES(m_mutex) { return m_changes != m_changesSeen; });
    m_changesSeen = m_changes;
    return progressed;
}

bool TransferSlot::hadHardError() const {
    const Lock lock(m_mutex);
    return m_hadHardError;
}

void TransferSlot::stopDiscarding() {
    const Lock lock(m_mutex);
    take(Event::DiscardEnds);
    announceErrorIfDue();
}

void TransferSlot::clear(Stage stage) {
    Content released;
    const Lock lock(m_mutex);
    m_with.state.moveTo(stage);
    std::swap(released, m_content);
    ++m_jobsEnded;
    m_error.reset();
    m_errorUnannounced = false;
    m_hadHardError = false;
    signal();
}

void TransferSlot::awaitFreeSlot(Lock& lock) {
    m_changed.wait(lock, [&]() REQUIRES(m_mutex) { return !m_content || discarding(); });
}

bool TransferSlot::isWanted(uint64_t seqId) {
    if (m_with.state.stage() < Stage::DsConfig) {
        logError("Error: Image arrived in wrong stage");
        return false;
    }
    if (discarding()) {
        logInfo("discarding remaining image ", seqId);
        signal();
    }
    return !discarding();
}

bool TransferSlot::record(Error error) {
    if (m_error && m_error->isHard()) {
        logError("Harderror exists, ignoring received error", error.code, " for seqId ", error.seqId);
        return false;
    }
    logReceived(error);
    m_error = error;
    return true;
}

// In the later stages the application asks by itself, and in the earlier ones beginJob() tells it.
bool TransferSlot::announce() {
    if (m_with.state.stage() != Stage::DsEnabled)
        return false;
    m_errorUnannounced = false;
    m_with.state.moveTo(Stage::XferReady);
    m_with.notifier.post(MSG_XFERREADY);
    return true;
}

void TransferSlot::mark() {
    m_content.marked = !m_content.image;
    if (announce()) {
        take(Event::ErrorAnnounced);
        logInfo("Set Error: notified application sid ", m_error->seqId);
    }
    signal();
}

void TransferSlot::announceErrorIfDue() {
    if (m_errorUnannounced && m_error && !discarding() && m_with.state.stage() == Stage::DsEnabled)
        mark();
}

// Frees the slot, or marks it when the error is next, and returns what it held.
TransferSlot::Content TransferSlot::release(bool discard) {
    Content released = std::exchange(m_content, {});
    if (released.image)
        m_content.marked = countImage(released.image->imageproperties.seqId, discard);
    signal();
    return released;
}

// Tells whether the image was the last one before the pending error.
bool TransferSlot::countImage(uint64_t seqId, bool discard) {
    if (std::exchange(m_metrics.lastSeqId, seqId) != seqId) {
        ++m_metrics.sheets;
        m_metrics.imagesOfLastSheet = 0;
    }
    ++m_metrics.images;
    ++m_metrics.imagesOfLastSheet;

    const int imagesPerSheet = m_with.profiles.countImagesPerSheet();
    logInfo("resetImagedata(", textOf(discard), "): Looking for an error code for stream ", m_metrics.imagesOfLastSheet,
            "/", imagesPerSheet);
    bool errorIsNext = false;
    if (m_metrics.imagesOfLastSheet >= imagesPerSheet) {
        // The scanner has gone on since, so the operator has dealt with it.
        if (m_error && !m_error->isHard() && m_error->seqId < seqId) {
            logWarning("Ignoring Error: Image wit seqID ", seqId, " > ", m_error->seqId);
            m_error.reset();
        }
        errorIsNext = m_error && (m_error->isHard() || m_error->seqId == seqId);
        logInfo("end of streams");
    }
    logInfo("Next error is ", textOf(errorIsNext));
    return errorIsNext;
}

void TransferSlot::signal() {
    ++m_changes;
    m_changed.notify_all();
}

} // namespace kestra::twain
