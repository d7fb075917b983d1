#include "platform/guard.h"
#include "platform/library.h"
#include "platform/module.h"
#include "protocol/transport_exports.h"
#include "transport/transport.h"

#include <fstream>

using namespace kestra;

namespace {

constinit platform::Resident<transport::Transport> library;

// No exception leaves the library. Only a lack of memory can cause one, and each export says what it answers then.
// It answers the same to a library that calls while the process exits: the threads are gone by then, libusb's among
// them, so that neither a transfer nor a close would ever end.
template <class Body>
uint32_t guarded(uint32_t failure, Body body) noexcept {
    if (!platform::isAttached())
        return failure;
    const auto logFault = [](const platform::Fault& fault) { library->log().unexpected(fault); };
    return platform::guarded(failure, logFault, body);
}

} // namespace

void platform::onLibraryLoad() {
    library.create(transport::DiskFolders::read(ownModulePath().parent_path() / "KesUsbDisk.ini"));
}

void platform::onLibraryUnload() {
    library.destroy();
}

uint32_t ConnectUsb(uint16_t vendorId, uint16_t productId) {
    return guarded(ERR_USB_DRIVER, [&] { return library->connect(vendorId, productId); });
}

uint32_t DisconnectUsb() {
    return guarded(ERR_NOERROR, [] {
        library->close();
        return ERR_NOERROR;
    });
}

uint32_t DataOutUsb(void* object) {
    auto owned = platform::SharedBuffer::adopt(object);
    return guarded(ERR_XFEROUT_TIMEOUT, [&] { return library->send(std::move(owned)); });
}

uint32_t SetCB_DataInUsb(protocol::ImageObjectCallback image, protocol::DataObjectCallback data) {
    return guarded(ERR_WRONG_CB_PTR, [&] { return library->setCallbacks(image, data); });
}

uint32_t Configure_KesUsb(const ApiConfig_t* config) {
    return guarded(ERR_NOERROR, [&] {
        if (config)
            library->log().configure(config->logCallback, config->usblevel);
        return ERR_NOERROR;
    });
}

uint32_t GetUsbVersion(char** text) {
    if (!text)
        return ERR_WRONG_OBJ_PTR;
    return guarded(ERR_WRONG_OBJ_PTR, [&] {
        *text = platform::SharedBuffer::fromText("KesUsb.dll 2.0.1.0", KES_TEXT_SIZE).release<char>();
        return ERR_NOERROR;
    });
}

uint32_t LogDirect(const char* text) {
    return guarded(ERR_NOERROR, [&] {
        if (text)
            std::ofstream("KesUsbDll.log", std::ios::app | std::ios::binary) << text;
        return ERR_NOERROR;
    });
}
