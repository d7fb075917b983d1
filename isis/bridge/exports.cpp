#include "isis/bridge/driver.h"
#include "platform/library.h"

using namespace kestra;
using namespace kestra::isis;

namespace {

constinit platform::Resident<Driver> driver;

constexpr ApiCallbacks CALLBACKS = {
    .log = [](const char* text) { driver->KesLogCB(text); },
    .control = [](ScannerControl_t* message) { driver->KesCCB(message); },
    .image = [](ImageInfo_t* info, unsigned char* image) { driver->KesICB(info, image); },
};

} // namespace

void platform::onLibraryLoad() {}

void platform::onLibraryUnload() {
    driver.destroy();
}

int32_t isis::KesZ31_Init(DriverInitBlock* block) {
    if (!block)
        return 0;
    block->pageSizeNames = PAGE_SIZE_NAMES.data();
    if (!block->logPrintf)
        return 0;
    if (block->version != DriverInitBlock::VERSION) {
        if (driver)
            driver->log()("KesUSB3 wrong Version");
        return 0;
    }

    // A driver that could not be made leaves none behind, and no log of its own.
    const auto logFault = [&](const platform::Fault& fault) {
        const DriverState idle;
        BridgeLog(*block, idle).fault(" KesUsb3:", fault);
    };
    return platform::guarded(int32_t{0}, logFault, [&] {
        driver.destroy();
        driver.create(*block, CALLBACKS);
        return 1;
    });
}

// The driver's destructor and its dispatcher guard themselves: they need what it holds.
int32_t isis::KesZ31_DeInit() {
    driver.destroy();
    return 1;
}

int32_t isis::KesZ31_ImageProcessing(NextDriverEntry* descriptor, uint32_t message, Param p1, Param p2) {
    const Status status = driver ? driver->dispatch({descriptor, message, p1, p2}) : Status::error(ISIS_NOT_LOADED);
    return status.word();
}
