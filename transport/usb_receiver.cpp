#include "transport/usb_receiver.h"

#include "platform/worker.h"

namespace kestra::transport {
namespace {

constexpr std::chrono::milliseconds PAUSE_BEFORE_READING{50};
constexpr unsigned WAIT_MS = 500;

// With the cable pulled every read fails at once, and each failure is a message to the application.
constexpr std::chrono::milliseconds PAUSE_AFTER_FAULT{20};

} // namespace

UsbReceiver::UsbReceiver(const UsbDevice& device, const Delivery& delivery, const CallbackLog& log)
    : m_device(device), m_delivery(delivery), m_log(log), m_reassembler(log) {
    while (m_slots.size() < SLOT_COUNT)
        m_slots.emplace_back(device, TRANSFER_SIZE);
}

void UsbReceiver::run(const platform::StopToken& stop) {
    platform::sleepFor(stop, PAUSE_BEFORE_READING);
    m_log(1, "1-DataObject Receiver will work from USB with %s\n", m_device.speed());

    for (unsigned slot = 0; slot < SLOT_COUNT && !stop.stop_requested(); ++slot) {
        m_log(3, "1-BeginDataXfer%02u (size=%u) ...\n", slot, TRANSFER_SIZE);
        if (const auto fault = m_slots[slot].queue())
            reportFault(*fault, stop);
    }

    m_log(3, "1-XferIn Thread Loop starts here ...\n");
    for (unsigned slot = 0; awaitSlot(slot, stop); slot = (slot + 1) % SLOT_COUNT)
        recycleSlot(slot, stop);

    // All are cancelled before the first is waited for.
    for (auto& read : m_slots)
        read.cancel();
    m_slots.clear();
    m_reassembler.dropObject();
}

// Tells whether the slot can be recycled; false means the stop.
bool UsbReceiver::awaitSlot(unsigned slot, const platform::StopToken& stop) {
    while (!stop.stop_requested()) {
        if (!m_slots[slot].isQueued())
            return true;
        m_log(3, "1-WaitForXfer%02u (Timeout=%u)...\n", slot, WAIT_MS);
        if (m_slots[slot].wait(std::chrono::milliseconds(WAIT_MS), stop)) {
            m_log(3, "  successfull\n");
            return true;
        }
        m_log(3, "1-WaitForXfer%02u (Timeout=%u) not successful...\n", slot, WAIT_MS);
    }
    return false;
}

void UsbReceiver::recycleSlot(unsigned slot, const platform::StopToken& stop) {
    UsbRead& read = m_slots[slot];
    m_log(3, "1-FinishDataXfer%02u ...\n", slot);
    UsbRead::Result result;
    if (read.isQueued()) {
        result = read.finish();
        if (!result.fault)
            m_log(3, "  %zu Bytes received\n", result.bytes.size());
    }
    if (auto received = m_reassembler.take(result.bytes, std::chrono::steady_clock::now()))
        m_delivery.deliver(std::move(*received), stop);

    // libusb queues a read on a stalled endpoint and fails it afterwards, so a failed read counts like a refused one.
    m_log(3, "1-BeginDataXfer%02u Resubmit (size=%u) ...\n", slot, TRANSFER_SIZE);
    const auto refusal = read.queue();
    if (const auto& fault = refusal ? refusal : result.fault)
        reportFault(*fault, stop);
}

void UsbReceiver::reportFault(const UsbFault& fault, const platform::StopToken& stop) {
    m_log(1, "1-Error BeginDataXfer: NtStatus=0x%08X UsbdStatus=0x%08X %s\n", fault.ntStatus, fault.usbdStatus,
          fault.text);
    m_delivery.deliver({.error = fault.stalled ? ERR_ENDPOINT_HALTED : ERR_BEGINDATAXFER}, stop);
    m_reassembler.dropObject();
    platform::sleepFor(stop, PAUSE_AFTER_FAULT);
}

} // namespace kestra::transport
