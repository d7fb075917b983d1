/*
 * Finds, opens and reads from or writes to the scanner through libusb. open() lists the devices,
 * keeps those with a vendor-class interface, claims the first one that matches and can be claimed,
 * and checks its endpoints before handing it over. Writes block until done or timed out. Reads are
 * asynchronous: queue() submits, wait() handles libusb's events until the completion flag is up,
 * and finish() turns the transfer's status into bytes or a fault. A read must end before its
 * device is closed.
 */
#include "transport/usb_device.h"

#include "platform/module.h"

#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace kestra::transport {
namespace {

// Bit 7 of an endpoint address is the direction: 0x81 is endpoint 1 IN, 0x01 is endpoint 1 OUT.
constexpr uint8_t PRIMARY_IN = 0x81;
constexpr uint8_t SECONDARY_IN = 0x82;
constexpr uint8_t PRIMARY_OUT = 0x01;
constexpr uint8_t SECONDARY_OUT = 0x02;
constexpr int ENDPOINT_COUNT = 3; // with endpoint 0

// libusb's default context is started and never ended. Ending it joins a thread of libusb's, which cannot be done while
// a library is being unloaded; so that thread, and libusb with it, stay until the process ends.
bool startLibusb() {
    platform::Module::loaded(platform::LIBUSB_NAME).pin();
    return libusb_init(nullptr) == LIBUSB_SUCCESS;
}

// An attached device that has an interface of the vendor class.
struct Candidate {
    // Borrowed from the device list, so a candidate must not be used after that list is freed.
    libusb_device* device;
    libusb_device_descriptor descriptor;
    // Keeps the memory alive that `settings` points into, also when the candidate is copied.
    std::shared_ptr<libusb_config_descriptor> configuration;
    std::span<const libusb_interface_descriptor> settings; // of that interface

    int interfaceNumber() const { return settings.front().bInterfaceNumber; }
};

std::vector<Candidate> candidatesAmong(std::span<libusb_device*> devices) {
    std::vector<Candidate> candidates;
    for (libusb_device* device : devices) {
        libusb_device_descriptor descriptor{};
        libusb_config_descriptor* raw = nullptr;
        // A device whose descriptors cannot be read is passed over, so that it does not spoil the
        // search for the others.
        if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS ||
            libusb_get_config_descriptor(device, 0, &raw) != LIBUSB_SUCCESS)
            continue;

        const std::shared_ptr<libusb_config_descriptor> configuration(raw, libusb_free_config_descriptor);
        for (const auto& usbInterface : std::span(raw->interface, raw->bNumInterfaces)) {
            const std::span settings(usbInterface.altsetting, static_cast<size_t>(usbInterface.num_altsetting));
            // The class is judged by the first alternate setting. The test for empty settings is
            // also what allows front() in interfaceNumber().
            if (!settings.empty() && settings.front().bInterfaceClass == LIBUSB_CLASS_VENDOR_SPEC) {
                candidates.push_back({device, descriptor, configuration, settings});
                // One candidate per device: its first vendor-class interface counts.
                break;
            }
        }
    }
    return candidates;
}

// Opens the device and claims its interface. Null when it is bound to another driver or in use.
libusb_device_handle* claim(const Candidate& candidate, const CallbackLog& log) {
    libusb_device_handle* handle = nullptr;
    int result = libusb_open(candidate.device, &handle);
    if (result == LIBUSB_SUCCESS) {
        result = libusb_claim_interface(handle, candidate.interfaceNumber());
        if (result == LIBUSB_SUCCESS)
            return handle;
        // The caller owns the handle only on success, so a failed claim has to close it here.
        libusb_close(handle);
    }
    log(1, "USB Device cannot be opened: %s\n", libusb_error_name(result));
    return nullptr;
}

const char* speedOf(libusb_device* device) {
    const int speed = libusb_get_device_speed(device);
    if (speed >= LIBUSB_SPEED_SUPER)
        return "SuperSpeed";
    return speed == LIBUSB_SPEED_HIGH ? "Hi-Speed" : "Full Speed";
}

int transferTypeOf(const libusb_endpoint_descriptor& endpoint) {
    return endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
}

bool acceptEndpoint(const libusb_endpoint_descriptor& endpoint, const CallbackLog& log) {
    // Endpoints that are not bulk pass without a log line unless they are isochronous, which rules
    // the device out. A bulk endpoint must have one of the four known addresses.
    if (transferTypeOf(endpoint) != LIBUSB_TRANSFER_TYPE_BULK)
        return transferTypeOf(endpoint) != LIBUSB_TRANSFER_TYPE_ISOCHRONOUS;

    const unsigned address = endpoint.bEndpointAddress;
    const char* direction = address & LIBUSB_ENDPOINT_IN ? "IN" : "OUT";
    if (address == PRIMARY_IN || address == PRIMARY_OUT)
        log(1, "USB primary Bulk %s Endpoint (Adr=%X)\n", direction, address);
    else if (address == SECONDARY_IN || address == SECONDARY_OUT)
        log(1, "USB secondary Bulk %s Endpoint (Adr=%X) - not used\n", direction, address);
    else
        return false;
    return true;
}

// A device with a single setting may refuse to have it selected. On Windows libusb forgets the endpoints at such a
// refusal, and learns them again only when the interface is claimed.
bool selectSetting(libusb_device_handle* handle, const Candidate& candidate, int setting, const CallbackLog& log) {
    int result = libusb_set_interface_alt_setting(handle, candidate.interfaceNumber(), setting);
    if (result != LIBUSB_SUCCESS && candidate.settings.size() == 1) {
        libusb_release_interface(handle, candidate.interfaceNumber());
        // The result of the new claim replaces the refusal, so a sole setting counts as selected
        // if the claim succeeds. With several settings a refusal is final.
        result = libusb_claim_interface(handle, candidate.interfaceNumber());
    }
    if (result != LIBUSB_SUCCESS)
        log(1, "USB alternate setting %d cannot be selected: %s\n", setting, libusb_error_name(result));
    return result == LIBUSB_SUCCESS;
}

// Goes through the alternate settings and leaves the last one selected.
bool acceptSettings(libusb_device_handle* handle, const Candidate& candidate, const CallbackLog& log) {
    std::span<const libusb_endpoint_descriptor> endpoints;
    for (const auto& setting : candidate.settings) {
        if (!selectSetting(handle, candidate, setting.bAlternateSetting, log))
            return false;

        // After the loop this still holds the last setting, the one left selected, and the checks
        // below apply to it alone.
        endpoints = {setting.endpoint, setting.bNumEndpoints};
        // The descriptors do not list endpoint 0, hence the 1: two listed endpoints make the 3
        // that are required.
        log(1, "%zu USB Endpoints found\n", endpoints.size() + 1);
        if (!std::ranges::all_of(endpoints, [&](const auto& endpoint) { return acceptEndpoint(endpoint, log); }))
            return false;
    }

    if (endpoints.size() + 1 != ENDPOINT_COUNT) {
        log(1, "Invalid number %zu of USB Endpoints\n", endpoints.size() + 1);
        return false;
    }
    const auto hasBulk = [&](uint8_t address) {
        return std::ranges::any_of(endpoints, [&](const auto& endpoint) {
            return endpoint.bEndpointAddress == address && transferTypeOf(endpoint) == LIBUSB_TRANSFER_TYPE_BULK;
        });
    };
    // With just two endpoints listed, these must be the two, and a last setting with a secondary
    // endpoint is refused.
    return hasBulk(PRIMARY_IN) && hasBulk(PRIMARY_OUT);
}

// Used for failed submissions and failed transfers alike, so both report a fault in the same form.
// The text is libusb's own constant string and is not freed.
UsbFault faultOf(int error) {
    constexpr uint32_t UNSUCCESSFUL = 0xC0000001;
    constexpr uint32_t DEVICE_NOT_CONNECTED = 0xC000009D;
    constexpr uint32_t USBD_ENDPOINT_HALTED = 0xC0000030;
    constexpr uint32_t USBD_DEVICE_GONE = 0xC0007000;

    const char* text = libusb_error_name(error);
    if (error == LIBUSB_ERROR_PIPE)
        return {true, UNSUCCESSFUL, USBD_ENDPOINT_HALTED, text};
    if (error == LIBUSB_ERROR_NO_DEVICE)
        return {false, DEVICE_NOT_CONNECTED, USBD_DEVICE_GONE, text};
    return {false, UNSUCCESSFUL, 0, text};
}

void LIBUSB_CALL onCompleted(libusb_transfer* transfer) {
    // libusb calls this for cancelled transfers too, which is what lets the destructor's loop end.
    // The outcome is left in the transfer for finish().
    std::atomic_ref(*static_cast<int*>(transfer->user_data)) = 1;
}

} // namespace

uint32_t UsbDevice::open(uint16_t vendorId, uint16_t productId, const CallbackLog& log,
                         std::optional<UsbDevice>& device) {
    libusb_device** list = nullptr;
    const auto count = startLibusb() ? libusb_get_device_list(nullptr, &list) : -1;
    if (count < 0) {
        log(1, "Cypress API not found\n");
        return ERR_USB_DRIVER;
    }
    // Freeing the list also drops its reference to each device; an open handle holds a reference
    // of its own. Declared before the candidates, it outlives them.
    const std::shared_ptr<libusb_device*> listOwner(list, [](auto* devices) { libusb_free_device_list(devices, 1); });

    const auto candidates = candidatesAmong({list, static_cast<size_t>(count)});
    log(1, "%zu USB Devices found\n", candidates.size());
    if (candidates.empty())
        return ERR_NO_DEVICE;

    for (const auto& candidate : candidates) {
        const bool matches = candidate.descriptor.idVendor == vendorId && candidate.descriptor.idProduct == productId;
        // A matching device that cannot be claimed is passed over, so a second one of the same
        // kind still gets its turn. If none can be claimed, the result is ERR_VID_PID.
        libusb_device_handle* handle = matches ? claim(candidate, log) : nullptr;
        if (!handle)
            continue;

        // Owns the handle from here on, so the return below closes it. `device` is set only once
        // the endpoints have been accepted.
        UsbDevice opened(handle, candidate.interfaceNumber(), speedOf(candidate.device));
        log(1, "USB VendorID %04X and ProductID %04X matched\n", vendorId, productId);
        if (!acceptSettings(handle, candidate, log))
            return ERR_ENDPOINTS;
        device = std::move(opened);
        return ERR_NOERROR;
    }
    log(1, "USB VendorID and ProductID didn't match\n");
    return ERR_VID_PID;
}

bool UsbDevice::write(Bytes bytes, uint32_t timeoutMs) const {
    const auto length = static_cast<int>(bytes.size());
    int transferred = 0;
    // libusb takes a non-const pointer for both directions, but only reads from it for an OUT
    // endpoint. A partial transfer counts as failure; an empty packet succeeds with 0 of 0 bytes.
    const int result = libusb_bulk_transfer(m_handle.get(), PRIMARY_OUT, const_cast<uint8_t*>(bytes.data()), length,
                                            &transferred, timeoutMs);
    return result == LIBUSB_SUCCESS && transferred == length;
}

void UsbDevice::Close::operator()(libusb_device_handle* handle) const {
    libusb_release_interface(handle, claimedInterface);
    libusb_close(handle);
}

UsbRead::UsbRead(const UsbDevice& device, size_t size) : m_buffer(size), m_transfer(libusb_alloc_transfer(0)) {
    if (!m_transfer)
        throw std::bad_alloc();
    // The transfer keeps the addresses of the buffer and the flag, so both must stay in place
    // while it is queued. The final 0 means that libusb sets no time limit; wait() has its own.
    libusb_fill_bulk_transfer(m_transfer.get(), device.m_handle.get(), PRIMARY_IN, m_buffer.data(),
                              static_cast<int>(size), onCompleted, &m_completed, 0);
}

UsbRead::~UsbRead() {
    // Cancelling only asks. libusb may use the buffer and the flag until the callback has run, so
    // the members must not be destroyed earlier.
    cancel();
    while (m_queued && !isCompleted())
        handleEvents(std::chrono::seconds(1));
}

std::optional<UsbFault> UsbRead::queue() {
    // Cleared before the submission, because another thread may handle the completion before
    // libusb_submit_transfer returns.
    std::atomic_ref{m_completed} = 0;
    const int result = libusb_submit_transfer(m_transfer.get());
    m_queued = result == LIBUSB_SUCCESS;
    return m_queued ? std::nullopt : std::optional(faultOf(result));
}

void UsbRead::cancel() {
    if (m_queued && !isCompleted())
        libusb_cancel_transfer(m_transfer.get());
}

bool UsbRead::wait(std::chrono::milliseconds timeout, const platform::StopToken& stop) {
    using namespace std::chrono;
    // Wakes the event handling below, so that a stop does not have to wait for the deadline.
    const platform::StopCallback wake(stop, [] { libusb_interrupt_event_handler(nullptr); });
    const auto deadline = steady_clock::now() + timeout;
    while (!isCompleted()) {
        const auto left = deadline - steady_clock::now();
        // The read stays queued when this gives false, so the caller can wait again or cancel it.
        // A completed read wins over a stop, since the loop condition is checked first.
        if (left.count() <= 0 || stop.stop_requested())
            return false;
        // Rounded up, because 300 ns left would otherwise become a wait of 0 and the loop would
        // spin until the deadline.
        handleEvents(ceil<microseconds>(left));
    }
    return true;
}

UsbRead::Result UsbRead::finish() {
    // Call this only after completion: from here on the destructor no longer waits for the
    // transfer.
    m_queued = false;
    switch (m_transfer->status) {
    case LIBUSB_TRANSFER_COMPLETED:
        // Refers to the read's own buffer, which the next queue() lets libusb fill again.
        return {.bytes = m_buffer.bytes().first(static_cast<size_t>(m_transfer->actual_length))};
    case LIBUSB_TRANSFER_STALL:
        return {.fault = faultOf(LIBUSB_ERROR_PIPE)};
    case LIBUSB_TRANSFER_NO_DEVICE:
        return {.fault = faultOf(LIBUSB_ERROR_NO_DEVICE)};
    // Cancelled, timed-out and overflowing transfers end up here as well.
    default:
        return {.fault = faultOf(LIBUSB_ERROR_IO)};
    }
}

bool UsbRead::isCompleted() {
    return std::atomic_ref(m_completed) != 0;
}

void UsbRead::handleEvents(std::chrono::microseconds timeout) {
    // Seconds and the remaining microseconds: 1,500,000 becomes 1 and 500,000.
    timeval time{static_cast<long>(timeout.count() / 1'000'000), static_cast<long>(timeout.count() % 1'000'000)};
    // Given the flag, libusb returns at once if another thread has already handled this
    // completion, instead of sleeping through the timeout.
    libusb_handle_events_timeout_completed(nullptr, &time, &m_completed);
}

void UsbRead::Free::operator()(libusb_transfer* transfer) const {
    // Must not happen while the transfer is in flight; the destructor's loop has ended before the
    // members are destroyed.
    libusb_free_transfer(transfer);
}

} // namespace kestra::transport
