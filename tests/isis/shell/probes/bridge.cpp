/*
 * Hands each exported bridge call to the BridgeProbe last given to SetProbe. A test must set one
 * before the shell sends anything, since the exports use the pointer as it is.
 */
#include "tests/isis/shell/probes/bridge.h"

#include "platform/library.h"

namespace kestra {
namespace {

constinit test::BridgeProbe* probe = nullptr;

} // namespace

void platform::onLibraryLoad() {}
void platform::onLibraryUnload() {}

void test::SetProbe(BridgeProbe* newProbe) {
    probe = newProbe;
}

int32_t isis::KesZ31_Init(DriverInitBlock* block) {
    return probe->init(*block);
}

int32_t isis::KesZ31_DeInit() {
    probe->deInit();
    return 1;
}

int32_t isis::KesZ31_ImageProcessing(NextDriverEntry*, uint32_t message, Param p1, Param p2) {
    return probe->process(message, p1, p2).word();
}

} // namespace kestra
