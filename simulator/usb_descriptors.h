#pragma once

#include "simulator/usb_control.h"

#include <libusb.h>

// libusb leaves this type to its implementation. Here it holds the descriptors of one simulated device, which point
// into it.
struct libusb_device {
    explicit libusb_device(const kestra::simulator::UsbDevice& device);
    libusb_device(const libusb_device&) = delete;
    libusb_device& operator=(const libusb_device&) = delete;

    bool canBeOpened;
    bool acceptsSelection;
    libusb_device_descriptor descriptor{};
    libusb_config_descriptor configuration{};
    libusb_interface usbInterface{};
    std::vector<libusb_interface_descriptor> settings;
    std::vector<std::vector<libusb_endpoint_descriptor>> endpoints;
};
