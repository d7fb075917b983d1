/*
 * Carries each triplet through the turn, the log and the fault guard to the handler entered for
 * its group and type, and stores the resulting condition for DAT_STATUS. The tables behind this
 * are filled once, during construction, and also supply the list of supported triplets. What the
 * scanner reports takes another path: images go into the transfer slot and control messages to
 * their router, without passing through dsEntry. Setting up and tearing down follow a fixed order,
 * because the scanner and the notifier work on other threads.
 */
#include "TW_DS/data_source.h"

#include "TW_DS/CapabilityDef/cap_device_events.h"
#include "TW_DS/CapabilityDef/scanner_capabilities.h"
#include "TW_DS/CapabilityDef/supported_lists.h"
#include "TW_DS/job/control_messages.h"
#include "TW_DS/twain/names.h"
#include "platform/text.h"

namespace kestra::twain {

// Members are initialized in the order of their declaration, so the configuration comes first and
// the scanner reads the member, not the moved-from parameter. The lambda given to m_profiles reads
// m_source, which is built later, so it must not be called before the initializer list is done.
DataSource::DataSource(Configuration configuration, const std::filesystem::path& folder)
    : m_configuration(std::move(configuration)),
      m_scanner(m_configuration.apilevel, m_configuration.usblevel, m_configuration.apiqueue),
      m_profiles(m_scanner, [this] { return m_source.valueOf(ICAP_XFERMECH) == TWSX_NATIVE; }),
      m_capabilities({m_configuration, m_manager, m_scanner, m_profiles, *this}),
      m_events(m_notifier,
               [this](TW_UINT16 event) { return m_capabilities.table().get<CapDeviceEvents>().isEnabled(event); }),
      m_slot({m_state, m_notifier, m_events, m_scanner, m_profiles,
              [this] { return static_cast<TW_UINT16>(m_capabilities.table().storedNumber(ICAP_XFERMECH)); }}),
      m_source{m_configuration,        m_state, m_manager, m_notifier, m_events, m_scanner, m_profiles,
               m_capabilities.table(), m_slot} {
    registerHandlers();
    // The scanner gets this object as its listener only here, when every member that a callback
    // uses exists.
    m_scanner.load(folder, *this);
    m_capabilities.resetAll();
    m_state.moveTo(Stage::DsmOpen);
}

// The stage is read first, and the later steps decide by that copy. Notifications and callbacks
// are cut off before the slot is cleared and the editor closed, so that nothing new comes in
// behind them. The notifier is told to stop at the start but joined last.
DataSource::~DataSource() {
    const Stage stage = m_state.stage();
    m_notifier.stop();
    m_scanner.unregisterCallbacks();
    m_slot.clear(Stage::DsmOpen);
    m_editor.close();
    if (stage > Stage::DsEnabled)
        m_scanner.ScanStop();
    // This waits for the callbacks that were running, which the cleared slot has let go.
    if (stage >= Stage::DsOpen)
        m_scanner.ScannerDisconnect();
    m_notifier.join();
}

void DataSource::registerHandlers() {
    // An entry here is enough to have a type both dispatched and reported, since the supported
    // list below is taken from these tables. The pointers are to members declared before the
    // groups, which therefore outlive them.
    m_controlGroup = {{DAT_CAPABILITY, &m_capabilities},
                      {DAT_EVENT, &m_event},
                      {DAT_IDENTITY, &m_identity},
                      {DAT_PENDINGXFERS, &m_pendingXfers},
                      {DAT_SETUPMEMXFER, &m_setupMemXfer},
                      {DAT_SETUPFILEXFER, &m_setupFileXfer},
                      {DAT_STATUS, &m_status},
                      {DAT_USERINTERFACE, &m_userInterface},
                      {DAT_XFERGROUP, &m_xferGroup},
                      {DAT_CUSTOMDSDATA, &m_customData},
                      {DAT_DEVICEEVENT, &m_events},
                      {DAT_FILESYSTEM, &m_fileSystem},
                      {DAT_METRICS, &m_metrics},
                      {DAT_ENTRYPOINT, &m_manager},
                      {KESDAT_FEEDER, &m_feeder},
                      {KESDAT_OUTPUT, &m_output}};
    m_imageGroup = {{DAT_IMAGEINFO, &m_imageInfo},    {DAT_IMAGELAYOUT, &m_imageLayout},
                    {DAT_IMAGEMEMXFER, &m_memXfer},   {DAT_IMAGENATIVEXFER, &m_nativeXfer},
                    {DAT_IMAGEFILEXFER, &m_fileXfer}, {DAT_EXTIMAGEINFO, &m_extImageInfo},
                    {DAT_ICCPROFILE, &m_iccProfile},  {DAT_IMAGEMEMFILEXFER, &m_memFileXfer}};

    auto& supported = m_capabilities.table().get<CapSupportedDats>();
    supported.addDataGroup(DG_CONTROL, m_controlGroup.types());
    supported.addDataGroup(DG_IMAGE, m_imageGroup.types());
}

TW_UINT16 DataSource::dsEntry(const TW_IDENTITY* origin, TW_UINT32 group, TW_UINT16 type, TW_UINT16 message,
                              TW_MEMREF data) {
    // The application passes on every message of its window. That must neither fill the log nor wait for a triplet
    // that another of its threads has sent.
    const bool isWindowEvent = message == MSG_PROCESSEVENT;
    const Severity severity = isWindowEvent ? Severity::Trace : Severity::Info;
    // Only DAT_EVENT goes without a turn. MSG_PROCESSEVENT with another type is logged quietly
    // too, but waits like any other triplet.
    const bool needsTurn = !isWindowEvent || type != DAT_EVENT;

    // The settings library's windows run the application's window procedure, from which it may send another triplet.
    const bool isNested = needsTurn && m_state.callerHasTurn();
    // Held until the return, so that the stored condition and the closing log line still belong to
    // this turn. A nested call runs under the turn its thread already has; waiting for another
    // would never end.
    std::optional<ApplicationState::Turn> turn;
    if (needsTurn && !isNested)
        turn.emplace(m_state, origin);

    // Spares looking up the three names when the record would be dropped.
    if (isLogged(severity))
        logAt(severity, "--> ", dgName(group), " / ", datName(type), " / ", msgName(message));
    // Running out of memory is not logged: a record takes memory too.
    const TwainResult result = platform::guarded(
        [](const platform::Fault& fault) { return failure(fault.is<std::bad_alloc>() ? TWCC_LOWMEMORY : TWCC_BUMMER); },
        [](const platform::Fault& fault) {
            if (!fault.is<std::bad_alloc>())
                logFault(fault);
        },
        [&] {
            // Inside the guard, so that a fault while catching up becomes a condition for the
            // application. Nested calls and window events skip it.
            if (turn)
                m_profiles.catchUp();
            // A nested triplet may only ask for the status; a nested DAT_USERINTERFACE, for
            // example, gets TWCC_SEQERROR.
            return isNested && type != DAT_STATUS ? failure(TWCC_SEQERROR) : dispatch(group, type, message, data);
        });
    // Set after the handler has run, so DAT_STATUS still sees the condition of the triplet before
    // it.
    m_status.setLastCondition(result.condition);
    logAt(severity, "<-- ", result);
    return result.code;
}

TwainResult DataSource::dispatch(TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, TW_MEMREF data) {
    // The group must be exactly one of the two; both bits together are refused. A type without an
    // entry gets the same condition from the group itself.
    if (group != DG_CONTROL && group != DG_IMAGE)
        return failure(TWCC_BADPROTOCOL);
    return (group == DG_CONTROL ? m_controlGroup : m_imageGroup).dispatch(type, message, data);
}

// Does nothing in any other stage, so callers need not check first.
void DataSource::leaveConfigStage() {
    if (m_state.stage() == Stage::DsConfig)
        m_state.moveTo(Stage::DsOpen);
}

CapabilityHost::ImageTime DataSource::imageTime() const {
    const auto image = m_slot.content().image;
    if (!image)
        return {};
    return {std::string(platform::boundedText(image->imageproperties.date)),
            std::string(platform::boundedText(image->imageproperties.time))};
}

void DataSource::ImageCB(const ImageProperties_t& properties, platform::SharedBuffer file) {
    // The buffer is moved on, so the callback keeps no hold on the page.
    m_slot.setImage(properties, std::move(file));
}

void DataSource::ScannerControlCB(uint32_t type, uint32_t value, const std::string& text) {
    routeControlMessage(m_source, m_editor, type, value, text);
}

void DataSource::profileListRequested() {
    m_capabilities.table().get<CapScannerProfileGetList>().clear();
}

} // namespace kestra::twain
