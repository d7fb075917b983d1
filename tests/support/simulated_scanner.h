#pragma once

#include "platform/module.h"
#include "simulator/simulator.h"
#include "tests/support/sandbox.h"

#include <stdexcept>

namespace kestra::test {

// Loads the simulated scanner and gives it its first state. Create it before loading a library: the transport, from
// whichever folder, then gets this libusb.
class SimulatedScanner {
public:
    SimulatedScanner() : m_library(platform::Module::load(binaryFolder() / platform::LIBUSB_NAME)) {
        decltype(&GetSimulator) get = nullptr;
        if (!m_library.bind(get, "GetSimulator"))
            throw std::runtime_error("The simulated scanner cannot be loaded.");
        m_simulator = get();
        m_simulator->reset();
    }

    simulator::UsbControl& usb() const { return m_simulator->usb(); }

private:
    platform::Module m_library;
    simulator::Simulator* m_simulator;
};

} // namespace kestra::test
