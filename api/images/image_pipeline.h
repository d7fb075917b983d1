#pragma once

#include "api/callbacks.h"
#include "api/commands/reply_queue.h"
#include "api/images/image_fifo.h"
#include "api/profiles/profile_store.h"
#include "api/status.h"
#include "platform/stop_token.h"

#include <filesystem>

namespace kestra::api {

// The way of an image: taken in on the transport's thread, converted on one of several converters if its side asks for
// that, and handed to the application on the image-out thread in the order of arrival. An image that needs no
// conversion reaches the application in the very buffers that the transport filled.
class ImagePipeline {
public:
    // With a `dumpFolder`, every image and its block are also written there as they arrive.
    ImagePipeline(const CallbackLog& log, Callbacks& callbacks, ImageFifo& fifo, ReplyQueue& replies, Status& status,
                  const ProfileStore& profiles, std::filesystem::path dumpFolder)
        : m_log(log), m_callbacks(callbacks), m_fifo(fifo), m_replies(replies), m_status(status), m_profiles(profiles),
          m_dumpFolder(std::move(dumpFolder)) {}

    // Takes an image object. `info` holds as many bytes as its length word says; the size of `image` is what arrived.
    // One that is too short for what it states is dropped, and reported like a fault on the wire.
    void receive(platform::SharedBuffer info, platform::SharedBuffer image);

    // The bodies of the threads.
    void runConverter(const platform::StopToken& stop);
    void runDelivery(const platform::StopToken& stop);

private:
    bool enqueue(platform::SharedBuffer info, platform::SharedBuffer image);
    std::optional<ImageFifoEntry> admit(platform::SharedBuffer info, platform::SharedBuffer image) const;
    void dump(const platform::SharedBuffer& info, const platform::SharedBuffer& file) const;
    std::optional<ColorConversion> conversionFor(const ImageFifoEntry& entry) const;
    void convert(ImageFifoEntry& entry) const;
    void deliver(ImageFifoEntry& entry);
    void logImage(uint32_t level, const char* step, const ImageProperties_t& image, bool infoOnly = false) const;

    const CallbackLog& m_log;
    Callbacks& m_callbacks;
    ImageFifo& m_fifo;
    ReplyQueue& m_replies;
    Status& m_status;
    const ProfileStore& m_profiles;
    const std::filesystem::path m_dumpFolder;
};

} // namespace kestra::api
