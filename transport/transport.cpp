/*
 * Runs one connection to the scanner, with USB or a disk folder serving each direction. connect()
 * closes what was open, opens the device if a direction needs it and starts the receive thread,
 * which hands objects to the delivery. send() works on the caller's thread: it checks the header,
 * then writes a file or passes blocks to the device. The receiver refers to the device and the
 * thread uses the receiver, so they are set up in that order and taken down in reverse.
 */
#include "transport/transport.h"
#include "platform/worker.h"

namespace kestra::transport {
namespace {

using protocol::DataObject;

// The scanner's last words still find a read waiting for them.
constexpr std::chrono::milliseconds PAUSE_BEFORE_CLOSING{50};

} // namespace

Transport::~Transport() {
    // The library is being unloaded, and the code behind the callbacks may be gone already.
    m_delivery.setCallbacks(nullptr, nullptr);
    // close() logs, and the receive thread still runs during its pause, so both kinds of callback
    // are taken away first.
    m_log.configure(nullptr, 0);
    close();
}

uint32_t Transport::setCallbacks(protocol::ImageObjectCallback image, protocol::DataObjectCallback data) {
    m_log(1, "SetCB_DataInUsb...\n");
    if (!image || !data)
        return ERR_WRONG_CB_PTR;
    m_delivery.setCallbacks(image, data);
    return ERR_NOERROR;
}

uint32_t Transport::connect(uint16_t vendorId, uint16_t productId) {
    m_log(1, "RX -Path: %s\n", m_folders.rx.c_str());
    m_log(1, "TX -Path: %s\n", m_folders.tx.c_str());
    close();

    // The device is left out only when both directions have a folder. On failure open() leaves
    // m_device empty, so the state stays closed.
    if (m_folders.rx.empty() || m_folders.tx.empty()) {
        m_log(1, "Connect ...\n");
        if (const uint32_t result = UsbDevice::open(vendorId, productId, m_log, m_device))
            return result;
        m_log(1, "USB successful connected\n");
    }
    return startReceiving();
}

uint32_t Transport::startReceiving() {
    m_log(1, "Start KesUsb Threads ...\n");
    try {
        if (m_folders.rx.empty())
            m_usbReceiver.emplace(*m_device, m_delivery, m_log);
        // receive() looks at m_usbReceiver to choose its source, so the receiver must be in place
        // before the thread starts.
        m_receiveThread.emplace([this](const platform::StopToken& stop) { receive(stop); });
        return ERR_NOERROR;
    } catch (const std::exception&) {
        // A thread that failed to start leaves m_receiveThread empty. The receiver goes before the
        // device it refers to.
        m_usbReceiver.reset();
        m_device.reset();
        return ERR_XFERIN_THREAD;
    }
}

void Transport::receive(const platform::StopToken& stop) {
    if (m_usbReceiver)
        m_usbReceiver->run(stop);
    else
        replayFolder(m_folders.rx, m_delivery, m_log, stop);
    m_log(1, "Primary Thread finished\n");
}

void Transport::close() {
    if (m_receiveThread) {
        platform::sleepFor(PAUSE_BEFORE_CLOSING);
        m_log(1, "Close KesUsb primary Thread...\n");
        m_receiveThread->requestStop();
        m_log(1, "Wait for Close KesUsb primary Thread...\n");
        m_receiveThread.reset();
        m_usbReceiver.reset();
    }
    if (m_device) {
        m_log(1, "Close USB primary IN EP...\n");
        m_log(1, "Close USB OUT EP...\n");
        m_log(1, "Close USBDevice...\n");
        m_device.reset();
    }
}

uint32_t Transport::send(platform::SharedBuffer object) {
    m_log(1, "DataOutUsb...\n");
    if (!object) {
        m_log(1, "Invalid pointer to DataOut Object\n");
        return ERR_WRONG_OBJ_PTR;
    }
    // The caller must provide at least a whole header, because nothing here can tell the buffer's
    // size. The length is believed only after the magic has matched.
    const auto header = load<DataObject>({object.data(), sizeof(DataObject)}, 0);
    if (!header.hasMagic()) {
        m_log(1, "Wrong kesSID %08X\n", header.kesSID);
        return ERR_WRONG_OBJ_KESSID;
    }
    if (!header.hasValidLength()) {
        m_log(1, "Wrong kesLEN %u\n", header.kesLEN);
        return ERR_WRONG_OBJ_LEN;
    }

    if (!m_folders.tx.empty())
        return writeObjectFile(m_folders.tx, {object.data(), header.kesLEN}, m_log);
    if (!m_device) {
        m_log(1, "USB Device invalid\n");
        return ERR_DEVICE_CLOSED;
    }
    return sendBlocks(header, {object.data(), roundUp(header.kesLEN, protocol::BLOCK_SIZE)});
}

// The scanner takes an object block by block, each ended by a zero-length packet.
uint32_t Transport::sendBlocks(const DataObject& header, Bytes blocks) {
    // The caller rounds the length up to whole blocks, so first() stays in range. An object one
    // byte longer than a block takes four writes: block, empty packet, block, empty packet. The
    // timeout applies to each write, not to the object, and a failure leaves the remaining blocks
    // unsent.
    while (!blocks.empty()) {
        if (!m_device->write(blocks.first(protocol::BLOCK_SIZE), header.timeout)) {
            m_log(1, "Timeout during transfer of DataOut Object\n");
            return ERR_XFEROUT_TIMEOUT;
        }
        blocks = blocks.subspan(protocol::BLOCK_SIZE);
        m_log(1, "%u bytes of DataOut Object (%u bytes, %u bytes payload) transferred, %zu bytes remaining\n",
              protocol::BLOCK_SIZE, header.kesLEN, header.payloadLength, blocks.size());

        if (!m_device->write(blocks.first(0), header.timeout)) {
            m_log(1, "Timeout during transfer of ZLP\n");
            return ERR_XFEROUT_TIMEOUT;
        }
        m_log(1, "ZLP (0 bytes) transferred\n");
    }
    return ERR_NOERROR;
}

} // namespace kestra::transport
