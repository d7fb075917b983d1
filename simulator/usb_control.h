#pragma once

#include "protocol/transport_exports.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kestra::simulator {

struct UsbEndpoint {
    enum class Kind : uint8_t { Isochronous = 1, Bulk = 2, Interrupt = 3 };

    uint8_t address;
    Kind kind = Kind::Bulk;
};

// A device as it describes itself. The defaults are the scanner's.
struct UsbDevice {
    uint16_t vendorId = protocol::USB_VENDOR_ID;
    uint16_t productId = protocol::USB_PRODUCT_ID;
    bool vendorClass = true;
    bool canBeOpened = true;      // false: it is bound to another driver
    bool acceptsSelection = true; // false: it stalls the request to select an alternate setting
    std::vector<std::vector<UsbEndpoint>> alternateSettings = {{{0x81}, {0x01}}};
};

// How a test steers the cable and what is on it. Any thread may call.
class UsbControl {
public:
    // What is attached; at first, the scanner alone. Only while no device is open.
    virtual void setDevices(std::vector<UsbDevice> devices) = 0;

    // After unplugging, the open device fails for good; once plugged in again it can be opened anew.
    virtual void unplug() = 0;
    virtual void plugIn() = 0;

    // While the IN endpoint is stalled, the host's reads fail. The stall ends when the device is opened anew.
    virtual void setStalled(bool stalled) = 0;

    // Lets so many more OUT transfers pass and has the later ones time out at once. With no number, all pass.
    virtual void limitWrites(std::optional<size_t> count) = 0;

    // Puts bytes on the IN endpoint as the firmware would an object.
    virtual void send(std::vector<uint8_t> bytes) = 0;

    // While held, reads are filled but the host does not learn of it.
    virtual void holdCompletions(bool held) = 0;

    // Leaves the endpoints to the test: from the next opening on no firmware runs, and OUT transfers are kept.
    virtual void bypassFirmware() = 0;

    struct Write {
        std::vector<uint8_t> bytes;
        unsigned timeoutMs;
    };

    struct Status {
        bool open = false;
        int alternateSetting = 0;
        size_t queuedReads = 0;
        size_t allocatedTransfers = 0;
        std::vector<Write> writes; // only with the firmware bypassed
    };

    virtual Status status() const = 0;

protected:
    ~UsbControl() = default;
};

} // namespace kestra::simulator
