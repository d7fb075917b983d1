/*
 * Turns a test's UsbDevice into the chain of libusb descriptors that a host walks, from the
 * configuration through its single interface and the alternate settings to the endpoints, each
 * level pointing into storage the device holds.
 */
#include "simulator/usb_descriptors.h"

libusb_device::libusb_device(const kestra::simulator::UsbDevice& device)
    : canBeOpened(device.canBeOpened), acceptsSelection(device.acceptsSelection) {
    for (const auto& setting : device.alternateSettings) {
        auto& list = endpoints.emplace_back();
        for (const auto& endpoint : setting)
            list.push_back({.bEndpointAddress = endpoint.address, .bmAttributes = static_cast<uint8_t>(endpoint.kind)});
        settings.push_back({
            .bAlternateSetting = static_cast<uint8_t>(settings.size()),
            .bNumEndpoints = static_cast<uint8_t>(list.size()),
            .bInterfaceClass = static_cast<uint8_t>(device.vendorClass ? LIBUSB_CLASS_VENDOR_SPEC : LIBUSB_CLASS_HID),
            .endpoint = list.data(),
        });
    }
    // Only now that settings has stopped growing does its data() stay put.
    usbInterface = {settings.data(), static_cast<int>(settings.size())};
    configuration = {.bNumInterfaces = 1, .interface = &usbInterface};
    descriptor = {.idVendor = device.vendorId, .idProduct = device.productId, .bNumConfigurations = 1};
}
