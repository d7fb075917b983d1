// The interface of KesUsb.dll, whose only client is the API library. The results are those of <kestra/api.h>.
#pragma once

#include "platform/module.h"

#include <kestra/api.h>

namespace kestra::protocol {

constexpr uint16_t USB_VENDOR_ID = KESTRA_USB_VENDOR_ID;
constexpr uint16_t USB_PRODUCT_ID = 1;

// Both callbacks run on the receive thread and own the buffers that they are given.

// Gets an image object, split into its information block and its image. Any result but 0 means "busy": the same
// buffers are offered again 20 ms later, and null pointers in their place once the transport is closing.
using ImageObjectCallback = int32_t (*)(void* info, void* image, uint32_t count, uint32_t type, int32_t error);

// Gets the payload of every other object with error 0, and the reports of faults on the wire with their code.
using DataObjectCallback = int32_t (*)(void* info, void* data, uint32_t count, uint32_t type, int32_t error);

} // namespace kestra::protocol

extern "C" {

// Closes any earlier connection, opens the device and starts the receive thread.
uint32_t ConnectUsb(uint16_t vendorId, uint16_t productId);

// Waits for a running callback. It may be called while the caller's library is being unloaded.
uint32_t DisconnectUsb();

// Sends a data object, and releases it whatever the result. The buffer must cover whole blocks. Callers take turns.
uint32_t DataOutUsb(void* object);

uint32_t SetCB_DataInUsb(kestra::protocol::ImageObjectCallback image, kestra::protocol::DataObjectCallback data);
uint32_t Configure_KesUsb(const ApiConfig_t* config);
uint32_t GetUsbVersion(char** text);

// Appends the text to "KesUsbDll.log" in the current folder.
uint32_t LogDirect(const char* text);
}

namespace kestra::protocol {

struct TransportFunctions {
    decltype(&::ConnectUsb) ConnectUsb = nullptr;
    decltype(&::DisconnectUsb) DisconnectUsb = nullptr;
    decltype(&::SetCB_DataInUsb) SetCB_DataInUsb = nullptr;
    decltype(&::DataOutUsb) DataOutUsb = nullptr;
    decltype(&::Configure_KesUsb) Configure_KesUsb = nullptr;
    decltype(&::GetUsbVersion) GetUsbVersion = nullptr;
    decltype(&::LogDirect) LogDirect = nullptr;

    // Tells whether the library exports them all.
    bool bind(const platform::Module& library) {
        return library.bind(ConnectUsb, "ConnectUsb") && library.bind(DisconnectUsb, "DisconnectUsb") &&
               library.bind(SetCB_DataInUsb, "SetCB_DataInUsb") && library.bind(DataOutUsb, "DataOutUsb") &&
               library.bind(Configure_KesUsb, "Configure_KesUsb") && library.bind(GetUsbVersion, "GetUsbVersion") &&
               library.bind(LogDirect, "LogDirect");
    }
};

} // namespace kestra::protocol
