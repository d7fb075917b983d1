/*
 * Routes a received object to the image or the data callback, or only logs it when it cannot be
 * passed on. An error decides first, so a faulty image goes to the data callback together with its
 * block. A good image is offered until it is taken; data is handed over once.
 */
#include "transport/delivery.h"
#include "platform/worker.h"

namespace kestra::transport {
namespace {

constexpr std::chrono::milliseconds BUSY_RETRY{20};

} // namespace

void Delivery::deliver(Received received, const platform::StopToken& stop) const {
    if (received.error) {
        m_log(1, "Error Object (Error %u)\n", received.error);
        deliverData(std::move(received));
    } else if (protocol::hasType(received.type, protocol::TYPE_IMAGE)) {
        deliverImage(std::move(received), stop);
    } else {
        m_log(1, "Data Object received (%u Bytes)\n", received.count);
        deliverData(std::move(received));
    }
}

void Delivery::deliverImage(Received image, const platform::StopToken& stop) const {
    if (!image.info) {
        m_log(1, "Error, Control or Setup object is not allowed here\n");
        return;
    }
    m_log(1, "Image Object received (%u Image Bytes)\n", image.count);

    // Loading the callback anew for each try lets a replacement get the image, and a cleared one
    // end the loop. The buffers change owner only when the answer is 0.
    while (const auto callback = m_imageCallback.load()) {
        if (callback(image.info.data(), image.data.data(), image.count, image.type, 0) == 0) {
            image.info.release();
            image.data.release();
            return;
        }
        platform::sleepFor(BUSY_RETRY);
        if (stop.stop_requested()) {
            // After the stop the next tries carry null buffers; still, only the answer 0 or a
            // cleared callback ends the loop.
            image.info = {};
            image.data = {};
        }
    }
    m_log(1, "lpfn_dataincb_img not valid\n");
}

void Delivery::deliverData(Received received) const {
    if (const auto callback = m_dataCallback.load()) {
        // The callback owns both buffers from here on, whatever it answers.
        callback(received.info.release(), received.data.release(), received.count, received.type,
                 static_cast<int32_t>(received.error));
    } else {
        m_log(1, "lpfn_dataincb_ctr not valid\n");
    }
}

} // namespace kestra::transport
