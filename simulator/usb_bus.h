#pragma once

#include "simulator/peripheral.h"
#include "simulator/usb_descriptors.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>

namespace kestra::simulator {

// The cable, with at most one open device. The functions that stand for libusb's return libusb's codes, and abort on
// a use that would corrupt the real library's memory.
class UsbBus final : public UsbControl, public HostLink {
public:
    // Without firmware, the bus behaves as if that were bypassed.
    explicit UsbBus(Peripheral* firmware);

    void setDevices(std::vector<UsbDevice> devices) override;
    void unplug() override;
    void plugIn() override;
    void setStalled(bool stalled) override;
    void limitWrites(std::optional<size_t> count) override;
    void holdCompletions(bool held) override;
    void bypassFirmware() override;
    Status status() const override;

    void send(std::vector<uint8_t> bytes) override;
    bool waitUntilSent(const std::stop_token& stop) override;

    std::vector<libusb_device*> devices();
    int open(const libusb_device& device);
    void close();
    void claim();
    void release();
    int selectSetting(const libusb_device& device, int setting);
    int write(Bytes bytes, unsigned timeoutMs);

    libusb_transfer* allocateTransfer();
    void freeTransfer(libusb_transfer* transfer);
    int submit(libusb_transfer* transfer);
    int cancel(libusb_transfer* transfer);

    // Waits for completed transfers and runs their callbacks on the caller's thread.
    void handleEvents(std::chrono::microseconds timeout);
    void interruptEvents();

private:
    // These are called with the lock held.
    void fillReads();
    void failReads(libusb_transfer_status status);
    void loseConnection();

    mutable std::mutex m_mutex;
    std::condition_variable m_event;
    std::condition_variable_any m_sent;

    Peripheral* m_firmware;
    Peripheral* m_running = nullptr;
    std::list<libusb_device> m_devices;
    Status m_status;
    bool m_pluggedIn = true;
    bool m_connected = false; // open, and not unplugged since
    bool m_claimed = false;
    bool m_endpointsKnown = false;
    bool m_stalled = false;
    bool m_completionsHeld = false;
    bool m_interrupted = false;
    std::optional<size_t> m_writesLeft;

    std::deque<std::vector<uint8_t>> m_outgoing;
    size_t m_outgoingOffset = 0;
    std::deque<libusb_transfer*> m_reads;
    std::deque<libusb_transfer*> m_completed;
};

} // namespace kestra::simulator
