// The driver's life, and its settings dialog.
#include "isis/bridge/driver.h"

#include "isis/bridge/lock_order.h"

#include "isis/common/driver_text.h"

#include <utility>

namespace kestra::isis {
namespace {

// In the shell's counters.
constexpr size_t ENDED_USES = 3;

} // namespace

Driver::Driver(DriverInitBlock& block, const ApiCallbacks& callbacks, const Timeouts& timeouts)
    : m_context(block, timeouts), m_callbacks(callbacks), m_link(m_context),
      m_parameters(lock_order::PARAMETERS, m_context, m_link), m_flow(m_context, m_link),
      m_control(m_context, m_link, m_flow, [this] { m_parameters.lock()->followUpScan(); }), m_chain(m_context),
      m_source(m_context, m_flow, m_control, m_parameters), m_pages(m_context, m_source, m_chain, m_parameters) {
    ensureOwnSchemaVersion();
}

Driver::~Driver() {
    platform::guarded([&](const platform::Fault& fault) { m_context.log.fault(" KesUsb3:", fault); },
                      [&] { DeInitDriver(); });
}

// ---- The API's callbacks ----

void Driver::KesLogCB(const char* text) noexcept {
    if (text)
        m_link.KesLogCB(text);
}

void Driver::KesCCB(ScannerControl_t* message) noexcept {
    const auto owner = platform::SharedBuffer::adopt(message);
    platform::guarded([&](const platform::Fault& fault) { m_context.log.fault("[KesCCB]", fault); },
                      [&] {
                          if (message)
                              m_flow.KesCCB(*message);
                      });
}

void Driver::KesICB(ImageInfo_t* info, unsigned char* image) noexcept {
    if (ScannedImage scanned = ScannedImage::adopt(info, image); scanned.header)
        m_flow.KesICB(std::move(scanned));
}

// ---- Uses ----

Status Driver::startUse() {
    m_context.log(" Enter PIX_DRV_SDRIVER >>>");
    m_openCount = std::max(m_openCount, 1);

    Settings settings = ReadSettings(m_context.block);
    {
        const auto flow = m_flow.lock();
        flow->maxBuffers = static_cast<size_t>(settings.maxBuffers);
        flow->memoryMargin = settings.memoryMarginBytes();
    }
    m_context.settings = std::move(settings);

    if (!m_link.isLoaded() && InitDriver())
        return Status::error(ISIS_NO_SYSTEM_DRIVER);
    if (const Status status = ConnectScanner())
        return status;
    return statusOf(m_parameters.lock()->ResetToDefaultProfile());
}

Status Driver::endUse() {
    if (m_openCount == 0 || --m_openCount > 0)
        return Status();

    abandonScan();
    if (m_context.state.connected)
        m_link.ScannerDisconnect();
    m_flow.lock()->ResetScanResult();
    ++m_context.block.counters[ENDED_USES];
    return LAST_USE_ENDED;
}

// A disconnect waits for the image callback, which may be waiting for the host to make room.
void Driver::abandonScan() {
    m_flow.ClearAllDocs();
    m_source.dropSheet();
}

Status Driver::InitDriver() {
    if (const uint32_t code = m_link.LoadKesApi(m_callbacks))
        return statusOf(code);

    try {
        m_scanTsk.emplace([this](const platform::StopToken& stop) { m_control.ScanTsk(stop); });
        m_docTsk.emplace([this](const platform::StopToken& stop) { m_flow.DocTsk(stop); });
        return Status();
    } catch (const std::system_error&) {
        DeInitDriver();
        return statusOf(ERR_CB_THREAD);
    }
}

void Driver::DeInitDriver() {
    if (!m_link.isLoaded())
        return;

    // A thread that is inside a call to a silent scanner comes back only through the disconnect.
    abandonScan();
    for (auto* worker : {&m_scanTsk, &m_docTsk}) {
        if (*worker)
            (*worker)->requestStop();
    }
    m_link.ScannerDisconnect();
    m_scanTsk.reset();
    m_docTsk.reset();
    m_link.unload();
}

Status Driver::ConnectScanner() {
    {
        const DocumentFlow::Draining draining(m_flow);
        if (const uint32_t code = m_link.ScannerConnect())
            return statusOf(code);
    }

    // What ended the last connection is no fault of this one. It stays only behind sheets that still wait, which must
    // not pass for a whole batch. Nothing of the last connection's scan can come any more.
    {
        const auto flow = m_flow.lock();
        flow->noteConnected();
        if (!flow->hasSheets())
            flow->lastError = ERR_NOERROR;
    }

    // A state that the callback reports meanwhile is the newer one.
    uint32_t known = m_context.state.scannerState;
    const std::optional<uint32_t> state = m_link.GetScannerState();
    if (const auto flow = m_flow.lock(); state)
        m_context.state.scannerState.compare_exchange_strong(known, *state);
    if (state == KES_STATE_READY)
        m_link.SetReady(false);

    const auto parameters = m_parameters.lock();
    TagModel& tags = parameters->tags;
    if (const auto model = m_link.readModelName()) {
        tags.text(TAG_PRODUCT_NAME) = *model;
        if (tags.text(TAG_SCANNERID).empty())
            tags.text(TAG_SCANNERID) = *model;
    }
    if (const auto speed = m_link.readMaxScanningSpeed())
        tags.at(TAG_MAXSCANNINGSPEED).setBoth(*speed);
    return parameters->store.RefreshSetupList();
}

void Driver::setDriverName(const char* name) {
    if (!name || !*name)
        return;
    const std::string token = ScannerIdToken(name);
    platform::copyText({m_context.block.driverName, PATH_SIZE}, token);
    m_parameters.lock()->tags.text(TAG_SCANNERID) = token;
}

// ---- The settings dialog ----

Status Driver::ProfileDialog(void* owner) {
    m_source.FlushDocs();
    const bool saved = m_parameters.lock()->SaveTagState(Parameters::Send::Yes);
    std::optional<std::string> answer = awaitDialogAnswer(owner);

    const auto parameters = m_parameters.lock();
    // A cancel is answered with the plain, positive number.
    const Status status =
        answer ? statusOf(parameters->adoptDialogAnswer(std::move(*answer))) : Status::value(ISIS_CANCELED);
    if (saved && !status)
        parameters->DropTagState();
    else if (saved)
        parameters->RestoreTagState();
    return status;
}

// The user takes as long as they like, but no answer can come once the connection is gone.
std::optional<std::string> Driver::awaitDialogAnswer(void* owner) {
    using Dialog = FlowState::Dialog;
    m_flow.lock()->configState = Dialog::Waiting;
    const bool opened = m_link.OpenUIAsync(owner) == ERR_NOERROR;

    auto flow = m_flow.lock();
    flow.wait([&] { return !opened || flow->configState != Dialog::Waiting || !m_context.state.connected; });
    if (std::exchange(flow->configState, Dialog::Closed) != Dialog::Answered || !opened)
        return std::nullopt;
    return std::move(flow->configText);
}

} // namespace kestra::isis
