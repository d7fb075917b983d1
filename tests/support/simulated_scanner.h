#pragma once

#include "platform/module.h"
#include "simulator/simulator.h"
#include "tests/support/sandbox.h"

#include <stdexcept>

namespace kestra::test {

// Quick to make, and so wide that the rows of every depth need padding.
constexpr simulator::PixelSize SMALL_PAGE{61, 40};

// Loads the simulated scanner and gives it its first state, but with an empty feeder and small pages. Create it before
// loading a library: the transport, from whichever folder, then gets this libusb.
class SimulatedScanner {
public:
    SimulatedScanner() : m_library(platform::Module::load(binaryFolder() / platform::LIBUSB_NAME)) {
        decltype(&GetSimulator) get = nullptr;
        if (!m_library.bind(get, "GetSimulator"))
            throw std::runtime_error("The simulated scanner cannot be loaded.");
        m_simulator = get();
        m_simulator->reset();
        firmware().removePaper();
        firmware().setPageSize(SMALL_PAGE);
    }

    simulator::UsbControl& usb() const { return m_simulator->usb(); }
    simulator::FirmwareControl& firmware() const { return m_simulator->firmware(); }

private:
    platform::Module m_library;
    simulator::Simulator* m_simulator;
};

} // namespace kestra::test
