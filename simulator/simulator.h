// The simulated scanner's control interface. Its library exports GetSimulator beside the functions of libusb.
#pragma once

#include "simulator/firmware_control.h"
#include "simulator/usb_control.h"

namespace kestra::simulator {

class Simulator {
public:
    virtual UsbControl& usb() = 0;
    virtual FirmwareControl& firmware() = 0;

    // Back to the state after loading; earlier references to the controls end. Only while no device is open.
    virtual void reset() = 0;

protected:
    ~Simulator() = default;
};

} // namespace kestra::simulator

extern "C" kestra::simulator::Simulator* GetSimulator();
