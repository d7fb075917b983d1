/*
 * Drives the scanner's API as an application would and turns its callbacks into the blocking calls
 * of Driver. The callbacks and the caller meet in a slot for one image and a few flags, guarded by
 * m_mutex and announced through m_changed. onImage fills the slot and blocks until next empties it
 * or discarding begins, while onControl works out from the messages when a job is over or has
 * failed. The order is open, start, next until the job ends, finish and close, and only start ends
 * discarding again.
 */
#include "bench/endurance/driver.h"
#include "client/api_functions.h"
#include "platform/shared_buffer.h"
#include "profile/profile_data.h"
#include "profile/schema.h"
#include "tests/support/sandbox.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace kestra::endurance {
namespace {

using platform::SharedBuffer;

constexpr size_t BMP_FILE_HEADER_SIZE = 14;
constexpr uint32_t QUEUE_LIMITS[] = {1, 2, 8, 64};

// The image callback waits until its image has been taken, so a slow application fills the API's queue.
class ApiDriver final : public Driver {
public:
    explicit ApiDriver(Random random)
        : m_random(random), m_library(platform::Module::load(test::binaryFolder() / API_LIBRARY_NAME)) {
        if (!m_api.bindAll(m_library))
            throw std::runtime_error("The API cannot be loaded.");
        // The callbacks reach the driver through this pointer, so it is set before they are
        // registered.
        current = this;
        m_api.SetCB_ImageCB([](ImageInfo_t* info, unsigned char* image) { current->onImage(info, image); });
        m_api.SetCB_ScannerControlCB([](ScannerControl_t* message) { current->onControl(message); });
    }

    ~ApiDriver() override {
        discardImages();
        // Unloads the library while the mutex and the condition variable still exist. The member
        // destructors would do so after destroying them, as m_library is declared earlier, and a
        // late callback would then use dead objects.
        m_library = {};
    }

    void open() override {
        ApiConfig_t config{.apiqueue = m_fullPages ? 0 : m_random.among(QUEUE_LIMITS)};
        m_api.Config_KesApi(&config);
        change([&] { m_linkFailed = false; });
        if (const uint32_t result = m_api.ScannerConnect("endurance", KES_SCHEMA_CURRENT, KES_SCHEMA_OLDEST))
            throw std::runtime_error("ScannerConnect gave " + std::to_string(result) + ".");
        if (m_fullPages)
            scanAt(EnumResolution::DPI_300);
    }

    void close() override {
        discardImages();
        m_api.ScannerDisconnect();
        if (m_api.GetScannerState() != KES_STATE_OFFLINE || m_api.ImagesAvailable() != 0)
            throw std::runtime_error("Something is left of the connection after ScannerDisconnect.");
    }

    bool start() override {
        // Cleared before the first command, or news of the new job could be wiped. m_linkFailed
        // stays set until the next open.
        change([&] { m_discarding = m_ended = m_scanFailed = false; });
        return m_api.SetReady(true) == ERR_NOERROR && m_api.SetNumberOfSheets(0) == ERR_NOERROR &&
               m_api.ScanStart() == ERR_NOERROR;
    }

    News next(Pixels& page) override {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_image || m_ended || m_linkFailed; });
        if (!m_image)
            return m_scanFailed || m_linkFailed ? News::Failed : News::Complete;

        const SharedBuffer file = std::exchange(m_image, {});
        // The empty slot lets onImage return, and unlocking before the conversion spares the
        // callback the wait for it.
        m_changed.notify_all();
        lock.unlock();
        page = pixelsOfBitmap(file.bytes().subspan(BMP_FILE_HEADER_SIZE));
        return News::Page;
    }

    void scanFullPages() override { m_fullPages = true; }

    // The FIFO goes below its limit when the application takes an image, and beyond it by what arrives after the
    // brake. The interface holds nothing else.
    FullPageQueues fullPageQueues() const override { return {FIFO_LIMIT - 1, FIFO_LIMIT + BEYOND_HOLD, 0}; }

    void finish() override {
        discardImages();
        m_api.SetReady(false);
        if (m_api.GetScannerState() == KES_STATE_SCANNING)
            m_api.ScanStop();
        std::unique_lock lock(m_mutex);
        // After a link failure the status that ends the scan may never come, so that failure ends
        // the wait too.
        m_changed.wait(lock, [&] { return !m_scanning || m_linkFailed; });
    }

private:
    // Changes the profile in effect in the scanner, as the application's settings page would.
    void scanAt(EnumResolution resolution) {
        char* text = nullptr;
        if (const uint32_t result = m_api.GetScannerSetup(&text))
            throw std::runtime_error("GetScannerSetup gave " + std::to_string(result) + ".");
        ProfileData profile;
        readProfile(takeText(text), profile);
        profile.resolution.resMode = resolution;
        ensureOwnSchemaVersion();
        if (const uint32_t result =
                m_api.SetScannerSetup(SharedBuffer::fromText(writeProfile(profile)).release<char>()))
            throw std::runtime_error("SetScannerSetup gave " + std::to_string(result) + ".");
    }

    void onImage(ImageInfo_t* info, unsigned char* image) {
        const auto block = SharedBuffer::adopt(info);
        auto file = SharedBuffer::adopt(image, info->imageproperties.size);
        std::unique_lock lock(m_mutex);
        m_image = std::move(file);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_image || m_discarding; });
        // Already empty if next took the image. If discarding was on when the image arrived, the
        // wait has not given up the lock, and next never sees the image.
        m_image = {};
    }

    void onControl(ScannerControl_t* message) {
        const auto owner = SharedBuffer::adopt(message);
        // Only a change from scanning to another state ends the job; two other states in a row do
        // not. The exchange runs first, so !m_scanning sees the new value.
        change([&] {
            if (message->type == CTYPE_STATUS)
                m_ended |= std::exchange(m_scanning, message->value == KES_STATE_SCANNING) && !m_scanning;
            m_linkFailed |= message->type == CTYPE_ERROR;
            m_scanFailed |= message->type >= CTYPE_SCANERROR_UNKNOWN;
        });
    }

    // Frees a callback that waits for next, and makes later ones drop their images at once.
    void discardImages() {
        change([&] { m_discarding = true; });
    }

    void change(auto&& update) {
        const std::lock_guard lock(m_mutex);
        update();
        m_changed.notify_all();
    }

    static inline ApiDriver* current = nullptr; // the callbacks carry no context

    Random m_random;
    platform::Module m_library;
    ApiFunctions m_api;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    SharedBuffer m_image;
    bool m_fullPages = false;
    bool m_discarding = false;
    bool m_scanning = false;
    bool m_ended = false;
    bool m_scanFailed = false;
    bool m_linkFailed = false;
};

} // namespace

std::unique_ptr<Driver> makeApiDriver(Random random) {
    return std::make_unique<ApiDriver>(random);
}

} // namespace kestra::endurance
