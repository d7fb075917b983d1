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

int32_t isis::KesZ31_Init(DriverInitBlock* block) try {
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

    driver.destroy();
    driver.create(*block, CALLBACKS);
    return 1;
} catch (const std::exception&) {
    return 0;
}

int32_t isis::KesZ31_DeInit() {
    driver.destroy();
    return 1;
}

int32_t isis::KesZ31_ImageProcessing(NextDriverEntry* descriptor, uint32_t message, Param p1, Param p2) {
    const Status status = driver ? driver->dispatch({descriptor, message, p1, p2}) : Status::error(ISIS_NOT_LOADED);
    return status.word();
}
