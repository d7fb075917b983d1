/*
 * Plays the part of libusb and the cable between a host and the simulated firmware. Host writes go
 * straight to the firmware, while objects that the firmware sends wait in m_outgoing until
 * fillReads copies them into the host's queued reads. Finished reads collect in m_completed, and
 * handleEvents runs their callbacks. One mutex guards all of this state, but it is released before
 * calling the firmware or a callback, since either may call back into the bus.
 */
#include "simulator/usb_bus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kestra::simulator {
namespace {

// Misuse by the host ends the process in any build, unlike an assert, instead of returning an
// error the host might ignore.
void require(bool condition, const char* rule) {
    if (!condition) {
        std::fprintf(stderr, "libusb was misused: %s\n", rule);
        std::abort();
    }
}

} // namespace

UsbBus::UsbBus(Peripheral* firmware) : m_firmware(firmware) {
    m_devices.emplace_back(UsbDevice{});
}

// Pointers that devices() gave out earlier do not survive this.
void UsbBus::setDevices(std::vector<UsbDevice> devices) {
    const std::lock_guard lock(m_mutex);
    m_devices.clear();
    for (const auto& device : devices)
        m_devices.emplace_back(device);
}

// Queued reads complete with an error, but the device still counts as open until the host closes
// it.
void UsbBus::unplug() {
    const std::lock_guard lock(m_mutex);
    m_pluggedIn = false;
    loseConnection();
    failReads(LIBUSB_TRANSFER_NO_DEVICE);
}

void UsbBus::plugIn() {
    const std::lock_guard lock(m_mutex);
    // Makes the devices visible again. A connection that was lost comes back only with the next
    // open.
    m_pluggedIn = true;
}

void UsbBus::setStalled(bool stalled) {
    const std::lock_guard lock(m_mutex);
    m_stalled = stalled;
    // Fails the reads already waiting; submit does the same to later ones until the stall is
    // lifted or the device opened anew.
    if (stalled)
        failReads(LIBUSB_TRANSFER_STALL);
}

// The number of writes that still succeed: after 2, the third times out. No value means no limit.
void UsbBus::limitWrites(std::optional<size_t> count) {
    const std::lock_guard lock(m_mutex);
    m_writesLeft = count;
}

void UsbBus::holdCompletions(bool held) {
    const std::lock_guard lock(m_mutex);
    m_completionsHeld = held;
    // Wakes handleEvents, which may have been waiting for the hold to end.
    m_event.notify_all();
}

void UsbBus::bypassFirmware() {
    const std::lock_guard lock(m_mutex);
    // Takes effect at the next open, because a running session keeps its firmware in m_running.
    m_firmware = nullptr;
}

UsbControl::Status UsbBus::status() const {
    const std::lock_guard lock(m_mutex);
    Status status = m_status;
    status.queuedReads = m_reads.size();
    return status;
}

void UsbBus::send(std::vector<uint8_t> bytes) {
    const std::lock_guard lock(m_mutex);
    if (!m_connected)
        return;
    m_outgoing.push_back(std::move(bytes));
    fillReads();
}

bool UsbBus::waitUntilSent(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    // The queue also empties when the connection is lost, so m_connected has to tell delivery from
    // loss. A stop request ends the wait with false if objects remain.
    return m_sent.wait(lock, stop, [&] { return m_outgoing.empty(); }) && m_connected;
}

std::vector<libusb_device*> UsbBus::devices() {
    const std::lock_guard lock(m_mutex);
    std::vector<libusb_device*> list;
    if (m_pluggedIn) {
        for (auto& device : m_devices)
            list.push_back(&device);
    }
    return list;
}

int UsbBus::open(const libusb_device& device) {
    std::unique_lock lock(m_mutex);
    if (!m_pluggedIn)
        return LIBUSB_ERROR_NO_DEVICE;
    if (!device.canBeOpened)
        return LIBUSB_ERROR_NOT_SUPPORTED;
    if (m_status.open)
        return LIBUSB_ERROR_ACCESS;

    m_status.open = m_connected = true;
    m_status.alternateSetting = 0;
    // A new session starts without claim or stall, whatever the last one left behind.
    m_claimed = m_endpointsKnown = m_stalled = false;
    Peripheral* firmware = m_running = m_firmware;
    // The firmware may send from within open, and that takes the mutex.
    lock.unlock();
    if (firmware)
        firmware->open(*this);
    return LIBUSB_SUCCESS;
}

void UsbBus::close() {
    std::unique_lock lock(m_mutex);
    require(m_reads.empty() && m_completed.empty(), "a device was closed with transfers in flight");
    // Comes before the firmware's close, so that a firmware thread in waitUntilSent wakes up and
    // later sends are dropped.
    loseConnection();
    Peripheral* firmware = std::exchange(m_running, nullptr);
    lock.unlock();
    if (firmware)
        firmware->close();
    lock.lock();
    // Cleared only after the firmware has finished closing; until then another open is refused
    // with LIBUSB_ERROR_ACCESS.
    m_status.open = false;
}

void UsbBus::claim() {
    const std::lock_guard lock(m_mutex);
    // Only a first claim makes the endpoints known. After a refused setting, claiming again
    // changes nothing; the host must release the interface first.
    if (!std::exchange(m_claimed, true))
        m_endpointsKnown = true;
}

void UsbBus::release() {
    const std::lock_guard lock(m_mutex);
    m_claimed = m_endpointsKnown = false;
}

int UsbBus::selectSetting(const libusb_device& device, int setting) {
    const std::lock_guard lock(m_mutex);
    if (!m_claimed)
        return LIBUSB_ERROR_NOT_FOUND;

    // As with libusb on Windows, a refusal leaves the interface without endpoints.
    m_endpointsKnown = m_connected && device.acceptsSelection;
    if (!m_endpointsKnown)
        return LIBUSB_ERROR_IO;
    m_status.alternateSetting = setting;
    return LIBUSB_SUCCESS;
}

int UsbBus::write(Bytes bytes, unsigned timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (!m_connected)
        return LIBUSB_ERROR_NO_DEVICE;
    if (!m_endpointsKnown)
        return LIBUSB_ERROR_NOT_FOUND;
    // False when there is no limit, as an empty optional never equals 0.
    if (m_writesLeft == 0U)
        return LIBUSB_ERROR_TIMEOUT;
    if (m_writesLeft)
        --*m_writesLeft;

    // Without firmware the write is copied into the status, where a test can look at it.
    if (Peripheral* firmware = m_running) {
        lock.unlock();
        firmware->receive(bytes);
    } else {
        m_status.writes.push_back({{bytes.begin(), bytes.end()}, timeoutMs});
    }
    return LIBUSB_SUCCESS;
}

libusb_transfer* UsbBus::allocateTransfer() {
    const std::lock_guard lock(m_mutex);
    // Counted here and in freeTransfer, so that the status shows transfers that were never freed.
    ++m_status.allocatedTransfers;
    return static_cast<libusb_transfer*>(std::calloc(1, sizeof(libusb_transfer)));
}

void UsbBus::freeTransfer(libusb_transfer* transfer) {
    const std::lock_guard lock(m_mutex);
    require(std::ranges::count(m_reads, transfer) + std::ranges::count(m_completed, transfer) == 0,
            "a transfer was freed before it had completed");
    --m_status.allocatedTransfers;
    std::free(transfer);
}

int UsbBus::submit(libusb_transfer* transfer) {
    const std::lock_guard lock(m_mutex);
    if (!m_connected)
        return LIBUSB_ERROR_NO_DEVICE;
    if (!m_endpointsKnown)
        return LIBUSB_ERROR_NOT_FOUND;

    // As with real hardware, a stall shows only when the transfer completes.
    transfer->actual_length = 0;
    // Reads are served in the order of their submission.
    m_reads.push_back(transfer);
    m_stalled ? failReads(LIBUSB_TRANSFER_STALL) : fillReads();
    return LIBUSB_SUCCESS;
}

int UsbBus::cancel(libusb_transfer* transfer) {
    const std::lock_guard lock(m_mutex);
    // Only a read that still waits can be cancelled. One that has completed keeps its status, and
    // its callback comes as usual.
    if (std::erase(m_reads, transfer) == 0)
        return LIBUSB_ERROR_NOT_FOUND;
    transfer->status = LIBUSB_TRANSFER_CANCELLED;
    m_completed.push_back(transfer);
    m_event.notify_all();
    return LIBUSB_SUCCESS;
}

void UsbBus::handleEvents(std::chrono::microseconds timeout) {
    std::unique_lock lock(m_mutex);
    m_event.wait_for(lock, timeout, [&] { return m_interrupted || (!m_completionsHeld && !m_completed.empty()); });
    // One call uses up the interruption. If none is waiting when it arrives, the next returns at
    // once.
    m_interrupted = false;
    if (m_completionsHeld)
        return;

    // Emptying the list before the callbacks lets them free their transfer, which freeTransfer
    // refuses while it is listed, or submit it again.
    const auto completed = std::exchange(m_completed, {});
    lock.unlock();
    for (libusb_transfer* transfer : completed)
        transfer->callback(transfer);
}

void UsbBus::interruptEvents() {
    const std::lock_guard lock(m_mutex);
    m_interrupted = true;
    m_event.notify_all();
}

// Called with the mutex held. Each read takes bytes from one object only: with reads of 512, an
// object of 1000 bytes gives 512 and 488, and the next object starts in a new read. One of 1024
// fills two reads, and no empty read follows.
void UsbBus::fillReads() {
    while (!m_outgoing.empty() && !m_reads.empty()) {
        libusb_transfer* read = m_reads.front();
        const Bytes rest = Bytes(m_outgoing.front()).subspan(m_outgoingOffset);
        const size_t count = std::min(rest.size(), static_cast<size_t>(read->length));
        std::memcpy(read->buffer, rest.data(), count); // a byte loop in a build for debugging would slow full pages
        read->actual_length = static_cast<int>(count);
        read->status = LIBUSB_TRANSFER_COMPLETED;
        m_reads.pop_front();
        m_completed.push_back(read);
        m_event.notify_all();

        m_outgoingOffset += count;
        // The object leaves the queue only once its last byte is in a read, which is what
        // waitUntilSent waits for.
        if (count == rest.size()) {
            m_outgoing.pop_front();
            m_outgoingOffset = 0;
            m_sent.notify_all();
        }
    }
}

void UsbBus::failReads(libusb_transfer_status status) {
    // Failed reads line up behind those already completed, so callbacks keep their order.
    for (libusb_transfer* read : std::exchange(m_reads, {})) {
        read->status = status;
        m_completed.push_back(read);
    }
    m_event.notify_all();
}

// Needs the mutex held. It leaves the queued reads alone: unplug fails them next, and close
// insists that there are none.
void UsbBus::loseConnection() {
    m_connected = false;
    m_outgoing.clear();
    m_outgoingOffset = 0;
    m_sent.notify_all();
}

} // namespace kestra::simulator
