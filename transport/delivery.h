#pragma once

#include "logging/callback_log.h"
#include "platform/stop_token.h"
#include "protocol/transport_exports.h"
#include "transport/incoming_object.h"

#include <atomic>

namespace kestra::transport {

// Hands objects and reports to the client's two callbacks. Only the receive thread delivers, so the callbacks never
// overlap; any thread may replace them.
class Delivery {
public:
    explicit Delivery(const CallbackLog& log) : m_log(log) {}

    void setCallbacks(protocol::ImageObjectCallback image, protocol::DataObjectCallback data) {
        m_imageCallback = image;
        m_dataCallback = data;
    }

    void deliver(Received received, const platform::StopToken& stop) const;

private:
    void deliverImage(Received image, const platform::StopToken& stop) const;
    void deliverData(Received received) const;

    const CallbackLog& m_log;
    std::atomic<protocol::ImageObjectCallback> m_imageCallback = nullptr;
    std::atomic<protocol::DataObjectCallback> m_dataCallback = nullptr;
};

} // namespace kestra::transport
