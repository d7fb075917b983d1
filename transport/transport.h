#pragma once

#include "platform/clock.h"
#include "platform/worker.h"
#include "transport/delivery.h"
#include "transport/disk_mode.h"
#include "transport/usb_receiver.h"

#include <optional>

namespace kestra::transport {

// The state of KesUsb.dll: closed, or connected with a receive thread and, unless both disk folders are set, a device.
//
// It has no lock of its own. The API library connects and closes from one thread at a time, and has its senders take
// turns; the receive thread may be one of them, which is why the device is closed only after that thread.
class Transport {
public:
    explicit Transport(DiskFolders folders) : m_folders(std::move(folders)) {}
    ~Transport();

    CallbackLog& log() { return m_log; }
    uint32_t setCallbacks(protocol::ImageObjectCallback image, protocol::DataObjectCallback data);

    uint32_t connect(uint16_t vendorId, uint16_t productId);
    void close();

    // The object's size is not known here: it is what its header says.
    uint32_t send(platform::SharedBuffer object);

private:
    uint32_t startReceiving();
    void receive(const platform::StopToken& stop);
    uint32_t sendBlocks(const protocol::DataObject& header, Bytes blocks);

    const platform::FineTimerResolution m_timerResolution;
    const DiskFolders m_folders;
    CallbackLog m_log{"[KesUSB] ", CallbackLog::Delivery::OneAtATime};
    Delivery m_delivery{m_log};
    std::optional<UsbDevice> m_device;
    std::optional<UsbReceiver> m_usbReceiver;
    std::optional<platform::Worker> m_receiveThread;
};

} // namespace kestra::transport
