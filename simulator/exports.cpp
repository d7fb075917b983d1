// The functions of libusb that the transport calls, and the way to the control interface.

#include "platform/library.h"
#include "simulator/firmware/firmware.h"
#include "simulator/simulator.h"
#include "simulator/usb_bus.h"

#include <algorithm>
#include <memory>

using namespace kestra;
using namespace kestra::simulator;

namespace {

// Holds one firmware and the bus wired to it, and replaces them together. References obtained from
// usb() or firmware() before a reset() must not be used after it.
class SimulatedScanner final : public Simulator {
public:
    UsbBus& usb() override { return m_parts->bus; }
    FirmwareControl& firmware() override { return m_parts->firmware; }
    // The new parts are built before the old ones are destroyed, so for a moment both sets exist.
    void reset() override { m_parts = std::make_unique<Parts>(); }

private:
    struct Parts {
        Firmware firmware;
        UsbBus bus{&firmware};

        // Members are destroyed in reverse order, the bus first. Closing the firmware here, in the
        // destructor's body, happens while both are still alive.
        ~Parts() { firmware.close(); } // its thread uses the bus
    };

    std::unique_ptr<Parts> m_parts = std::make_unique<Parts>();
};

constinit platform::Resident<SimulatedScanner> scanner;

UsbBus& bus() {
    return scanner->usb();
}

} // namespace

// The exported functions reach the scanner without a check, so they may be called only between
// this and onLibraryUnload().
void platform::onLibraryLoad() {
    scanner.create();
}

void platform::onLibraryUnload() {
    scanner.destroy();
}

Simulator* GetSimulator() {
    return &*scanner;
}

// Leaves the caller's context pointer as it was. The other functions that take a context ignore
// it, since there is a single bus.
int LIBUSB_CALL libusb_init(libusb_context**) {
    return LIBUSB_SUCCESS;
}

const char* LIBUSB_CALL libusb_error_name(int code) {
    return code == LIBUSB_ERROR_PIPE ? "LIBUSB_ERROR_PIPE" : "LIBUSB_ERROR_OTHER";
}

ssize_t LIBUSB_CALL libusb_get_device_list(libusb_context*, libusb_device*** list) {
    // The array has one element more than there are devices, and the "()" behind it sets them all
    // to null. Two devices thus give three pointers, the last being the null that ends a libusb
    // list.
    const auto devices = bus().devices();
    *list = new libusb_device*[devices.size() + 1]();
    std::ranges::copy(devices, *list);
    return static_cast<ssize_t>(devices.size());
}

// Frees the array alone. The flag that asks for the devices to be unreferenced has no effect, as
// no references are counted here.
void LIBUSB_CALL libusb_free_device_list(libusb_device** list, int) {
    delete[] list;
}

int LIBUSB_CALL libusb_get_device_descriptor(libusb_device* device, libusb_device_descriptor* descriptor) {
    *descriptor = device->descriptor;
    return LIBUSB_SUCCESS;
}

// Hands out a copy that libusb_free_config_descriptor() can delete. The copy is shallow: its
// interface pointer still leads to the device's own data, which is why only the outer structure is
// deleted.
int LIBUSB_CALL libusb_get_config_descriptor(libusb_device* device, uint8_t, libusb_config_descriptor** descriptor) {
    *descriptor = new libusb_config_descriptor(device->configuration);
    return LIBUSB_SUCCESS;
}

void LIBUSB_CALL libusb_free_config_descriptor(libusb_config_descriptor* descriptor) {
    delete descriptor;
}

int LIBUSB_CALL libusb_get_device_speed(libusb_device*) {
    return LIBUSB_SPEED_SUPER;
}

// No handle object exists: the handle is the device's own pointer under another type, and
// libusb_set_interface_alt_setting() casts it back. It is written only on success.
int LIBUSB_CALL libusb_open(libusb_device* device, libusb_device_handle** handle) {
    const int result = bus().open(*device);
    if (result == LIBUSB_SUCCESS)
        *handle = reinterpret_cast<libusb_device_handle*>(device);
    return result;
}

void LIBUSB_CALL libusb_close(libusb_device_handle*) {
    bus().close();
}

int LIBUSB_CALL libusb_claim_interface(libusb_device_handle*, int) {
    bus().claim();
    return LIBUSB_SUCCESS;
}

int LIBUSB_CALL libusb_release_interface(libusb_device_handle*, int) {
    bus().release();
    return LIBUSB_SUCCESS;
}

int LIBUSB_CALL libusb_set_interface_alt_setting(libusb_device_handle* handle, int, int setting) {
    return bus().selectSetting(*reinterpret_cast<libusb_device*>(handle), setting);
}

// In USB endpoint addresses bit 7 means towards the host, so 0x01 is the outgoing endpoint. Its
// counterpart 0x81 is served by submitted transfers instead. A write counts in full or not at all:
// after a failure `transferred` is 0.
int LIBUSB_CALL libusb_bulk_transfer(libusb_device_handle*, unsigned char endpoint, unsigned char* data, int length,
                                     int* transferred, unsigned timeout) {
    const int result =
        endpoint == 0x01 ? bus().write({data, static_cast<size_t>(length)}, timeout) : LIBUSB_ERROR_NOT_FOUND;
    *transferred = result == LIBUSB_SUCCESS ? length : 0;
    return result;
}

// The argument is a number of isochronous packets, which bulk transfers do not have.
libusb_transfer* LIBUSB_CALL libusb_alloc_transfer(int) {
    return bus().allocateTransfer();
}

void LIBUSB_CALL libusb_free_transfer(libusb_transfer* transfer) {
    bus().freeTransfer(transfer);
}

int LIBUSB_CALL libusb_submit_transfer(libusb_transfer* transfer) {
    return transfer->endpoint == 0x81 ? bus().submit(transfer) : LIBUSB_ERROR_NOT_FOUND;
}

int LIBUSB_CALL libusb_cancel_transfer(libusb_transfer* transfer) {
    return bus().cancel(transfer);
}

// Only one thread handles events here, so `completed` cannot change while that thread waits.
int LIBUSB_CALL libusb_handle_events_timeout_completed(libusb_context*, timeval* timeout, int* /*completed*/) {
    // Both parts of the timeval count: 1 s and 500000 µs make a wait of 1.5 s.
    bus().handleEvents(std::chrono::seconds(timeout->tv_sec) + std::chrono::microseconds(timeout->tv_usec));
    return LIBUSB_SUCCESS;
}

void LIBUSB_CALL libusb_interrupt_event_handler(libusb_context*) {
    bus().interruptEvents();
}
