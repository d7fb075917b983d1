/*
 * Loads the transport library and records what it reports. The constructor binds the exports,
 * empties the recorders and sets the callbacks, so a test can connect right after it. The
 * callbacks are plain functions without a context, which is why the recorders are static and
 * shared by successive clients.
 */
#pragma once

#include "platform/shared_buffer.h"
#include "protocol/transport_exports.h"
#include "tests/support/recorder.h"

#include <atomic>
#include <string>

namespace kestra::test {

// KesUsb.dll, loaded by name, with callbacks that record what it hands up. Only one at a time.
class TransportClient : public protocol::TransportFunctions {
public:
    struct Arrival {
        bool asImage;
        std::vector<uint8_t> info;
        std::vector<uint8_t> data;
        uint32_t type;
        int32_t error;

        std::string text() const { return {data.begin(), data.end()}; }
    };

    static inline Recorder<Arrival> arrivals;
    static inline Recorder<std::string> log;
    static inline std::atomic<int> busyAnswers; // how often the image callback still answers "busy" to real buffers

    explicit TransportClient(const std::filesystem::path& folder, uint32_t logLevel = 1)
        : m_library(platform::Module::load(folder / "KesUsb.dll")) {
        if (!bind(m_library))
            throw std::runtime_error("KesUsb.dll cannot be loaded.");
        arrivals.clear();
        log.clear();
        busyAnswers = 0;
        SetCB_DataInUsb(onImage, record<false>);
        const ApiConfig_t config{.logCallback = [](const char* line) { log.add(line); }, .usblevel = logLevel};
        Configure_KesUsb(&config);
    }

    uint32_t connect() const { return ConnectUsb(protocol::USB_VENDOR_ID, protocol::USB_PRODUCT_ID); }

    // The message must be the whole line after the prefix, with its line break.
    static void awaitLog(const std::string& message) {
        log.waitFor([&](const std::string& line) { return line == "[KesUSB] " + message; });
    }

private:
    // With busyAnswers at 2, two calls answer 1 and the third records. Calls without info, which
    // follow a stop, are recorded without touching the count.
    static int32_t onImage(void* info, void* image, uint32_t count, uint32_t type, int32_t error) {
        return info && --busyAnswers >= 0 ? 1 : record<true>(info, image, count, type, error);
    }

    template <bool asImage>
    static int32_t record(void* info, void* data, uint32_t count, uint32_t type, int32_t error) {
        // Adopting makes the buffers ours, as the answer 0 promises. The block's size comes from
        // its own length field, since count covers only the data.
        const auto block = platform::SharedBuffer::adopt(info, info ? static_cast<ImageInfo_t*>(info)->length : 0);
        const auto bytes = platform::SharedBuffer::adopt(data, count);
        arrivals.add({asImage,
                      {block.bytes().begin(), block.bytes().end()},
                      {bytes.bytes().begin(), bytes.bytes().end()},
                      type,
                      error});
        return 0;
    }

    platform::Module m_library;
};

} // namespace kestra::test
