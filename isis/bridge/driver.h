#pragma once

#include "isis/bridge/pages/page_messages.h"
#include "isis/bridge/scan/scanner_link.h"
#include "platform/worker.h"

namespace kestra::isis {

// The whole bridge, from KesZ31_Init to KesZ31_DeInit.
//
// Not loaded -> the API loaded and the two threads running (the first PIX_DRV_SDRIVER) -> connected (every
// PIX_DRV_SDRIVER) -> disconnected (the last PIX_DRV_EDRIVER, or a fault on the wire) -> unloaded (the destructor).
class Driver {
public:
    // `callbacks` are given to the API, and must lead to the three functions below.
    Driver(DriverInitBlock& block, const ApiCallbacks& callbacks, const Timeouts& timeouts = {});
    ~Driver();

    // On the host's thread, which may come back in through its descriptor, a next driver, a window or its yield
    // procedure.
    Status dispatch(const Call& call) noexcept;

    // On the API's threads. They own what they are given.
    void KesLogCB(const char* text) noexcept;
    void KesCCB(ScannerControl_t* message) noexcept;
    void KesICB(ImageInfo_t* info, unsigned char* image) noexcept;

    const BridgeLog& log() const { return m_context.log; }

private:
    // driver.cpp
    Status startUse();
    Status endUse();
    Status InitDriver();
    Status ConnectScanner();
    void DeInitDriver();
    void abandonScan();
    void setDriverName(const char* name);
    Status ProfileDialog(void* owner);
    std::optional<std::string> awaitDialogAnswer(void* owner);

    // messages.cpp. Each of the families answers nothing to a message that is not its own.
    Status route(const Call& call);
    std::optional<Status> lifeMessage(const Call& call);
    std::optional<Status> pageMessage(const Call& call);
    std::optional<Status> settingMessage(const Call& call);
    Status tagQuery(const Call& call);
    std::optional<int32_t> valueOutsideTags(Tag tag);
    Status setTag(const Call& call);
    Status setDefault(Tag tag);
    Status changeSavedStates(uint16_t message);

    Context m_context;
    const ApiCallbacks m_callbacks;
    ScannerLink m_link;
    Monitor<Parameters> m_parameters;
    DocumentFlow m_flow;
    ScanControl m_control;
    DriverChain m_chain;
    PageSource m_source;
    PageMessages m_pages;
    std::optional<platform::Worker> m_scanTsk;
    std::optional<platform::Worker> m_docTsk;
    int m_openCount = 0;
};

} // namespace kestra::isis
