// All that the transport knows of libusb.
#pragma once

#include "logging/callback_log.h"
#include "platform/shared_buffer.h"
#include "platform/stop_token.h"
#include "protocol/bytes.h"

#include <chrono>
#include <memory>
#include <optional>

struct libusb_device_handle;
struct libusb_transfer;

namespace kestra::transport {

// The open scanner, whose two bulk endpoints have been checked.
class UsbDevice {
public:
    // Opens the first device with these ids into `device`, or says why not: 20 to 23.
    static uint32_t open(uint16_t vendorId, uint16_t productId, const CallbackLog& log,
                         std::optional<UsbDevice>& device);

    // One transfer to the OUT endpoint, which may be empty. Tells whether the scanner took all of it in time.
    bool write(Bytes bytes, uint32_t timeoutMs) const;

    // "SuperSpeed", "Hi-Speed" or "Full Speed".
    const char* speed() const { return m_speed; }

private:
    friend class UsbRead;

    struct Close {
        int claimedInterface;
        void operator()(libusb_device_handle* handle) const;
    };

    UsbDevice(libusb_device_handle* handle, int claimedInterface, const char* speed)
        : m_handle(handle, Close{claimedInterface}), m_speed(speed) {}

    std::unique_ptr<libusb_device_handle, Close> m_handle;
    const char* m_speed;
};

// Why a read failed, in the terms of the Windows USB stack as far as libusb tells them.
struct UsbFault {
    bool stalled;
    uint32_t ntStatus;
    uint32_t usbdStatus;
    const char* text;
};

// One asynchronous read from the IN endpoint, used over and over: idle, then queued, then finished and idle again.
// It belongs to one thread at a time, and must not outlive its device.
class UsbRead {
public:
    // Throws std::bad_alloc.
    UsbRead(const UsbDevice& device, size_t size);

    // Cancels a queued read and waits until libusb has let go of it.
    ~UsbRead();

    UsbRead(const UsbRead&) = delete;
    UsbRead& operator=(const UsbRead&) = delete;

    bool isQueued() const { return m_queued; }
    std::optional<UsbFault> queue();
    void cancel();

    // Tells whether the queued read has completed. A stop request ends the wait early.
    bool wait(std::chrono::milliseconds timeout, const platform::StopToken& stop);

    struct Result {
        Bytes bytes; // valid until the read is queued again
        std::optional<UsbFault> fault;
    };

    // After wait() has succeeded.
    Result finish();

private:
    struct Free {
        void operator()(libusb_transfer* transfer) const;
    };

    bool isCompleted();
    void handleEvents(std::chrono::microseconds timeout);

    platform::SharedBuffer m_buffer;
    std::unique_ptr<libusb_transfer, Free> m_transfer;
    bool m_queued = false;
    int m_completed = 0; // libusb reads it as an int; set by whichever thread is handling events
};

} // namespace kestra::transport
