#pragma once

#include "transport/delivery.h"
#include "transport/reassembler.h"
#include "transport/usb_device.h"

#include <deque>

namespace kestra::transport {

// The receive thread's work on USB. It keeps a ring of reads queued, so that the scanner can stream without waiting for
// the host, and takes them back strictly in the order in which they were queued.
class UsbReceiver {
public:
    static constexpr unsigned SLOT_COUNT = 256;

    // Sets aside the reads' memory. Throws std::bad_alloc.
    UsbReceiver(const UsbDevice& device, const Delivery& delivery, const CallbackLog& log);

    // Receives until the stop.
    void run(const platform::StopToken& stop);

private:
    bool awaitSlot(unsigned slot, const platform::StopToken& stop);
    void recycleSlot(unsigned slot, const platform::StopToken& stop);
    void reportFault(const UsbFault& fault, const platform::StopToken& stop);

    const UsbDevice& m_device;
    const Delivery& m_delivery;
    const CallbackLog& m_log;
    Reassembler m_reassembler;
    std::deque<UsbRead> m_slots;
};

} // namespace kestra::transport
