/*
 * Keeps the source's stage, both identities and the message loops under one mutex, and serialises
 * triplets with a second, the turn. A Turn object holds the turn for one triplet, and a Pause
 * inside it gives the turn up for a while and takes it back with the same origin.
 */
#include "TW_DS/application_state.h"

#include "TW_DS/log.h"
#include "TW_DS/scanner/scanner_interface.h"
#include "TW_DS/twain/names.h"
#include "platform/text.h"

namespace kestra::twain {

ApplicationState::ApplicationState()
    : m_source{.Version = {.MajorNum = 2, .MinorNum = 101, .Language = TWLG_USA, .Country = TWCY_USA},
               .ProtocolMajor = 2,
               .ProtocolMinor = 4,
               .SupportedGroups = DG_CONTROL | DG_IMAGE | DF_DS2} {
    platform::copyText(m_source.Version.Info, DRIVER_VERSION);
    platform::copyText(m_source.Manufacturer, "Morvala GmbH");
    platform::copyText(m_source.ProductFamily, "Document Scanner");
    platform::copyText(m_source.ProductName, "Kestra Travon USB3");
}

Stage ApplicationState::stage() const {
    const platform::Lock lock(m_mutex);
    return m_stage;
}

// Goes through each stage in between, so that the log shows them: from 4 to 6 it reports 5, then
// 6. The lock is held throughout, so stage() does not see a step halfway. Moving to the present
// stage does nothing.
void ApplicationState::moveTo(Stage stage) {
    const platform::Lock lock(m_mutex);
    const bool up = stage > m_stage;
    while (m_stage != stage) {
        const int next = static_cast<int>(m_stage) + (up ? 1 : -1);
        m_stage = static_cast<Stage>(next);
        logInfo(up ? "Stage increased to " : "Stage decreased to ", twstName(next));
    }
}

TW_IDENTITY ApplicationState::sourceIdentity() const {
    const platform::Lock lock(m_mutex);
    return m_source;
}

TW_IDENTITY ApplicationState::applicationIdentity() const {
    const platform::Lock lock(m_mutex);
    return m_application;
}

void ApplicationState::attach(const TW_IDENTITY& application, TW_UINT32 sourceId) {
    const platform::Lock lock(m_mutex);
    m_application = application;
    m_source.Id = sourceId;
}

void ApplicationState::detach() {
    const platform::Lock lock(m_mutex);
    // Only the Id is cleared; the other fields still describe the last application.
    m_application.Id = 0;
}

void ApplicationState::openedFrom(platform::MessageLoop loop) {
    const platform::Lock lock(m_mutex);
    m_openedFrom = loop;
    m_enabledFrom = {};
}

void ApplicationState::enabledFrom(platform::MessageLoop loop) {
    const platform::Lock lock(m_mutex);
    m_enabledFrom = loop;
}

platform::MessageLoop ApplicationState::messageLoop() const {
    const platform::Lock lock(m_mutex);
    // The enabling thread's loop stays stored after the source is disabled, so the stage decides
    // whether it counts. If none was set, the opener's loop serves.
    return m_stage >= Stage::DsEnabled && m_enabledFrom ? m_enabledFrom : m_openedFrom;
}

bool ApplicationState::originSpeaksTwain2(TW_UINT16 minor) const {
    return m_origin && (m_origin->SupportedGroups & DF_APP2) != 0 && m_origin->ProtocolMajor >= 2 &&
           m_origin->ProtocolMinor >= minor;
}

void ApplicationState::takeTurn(const TW_IDENTITY* origin) {
    m_turn.lock();
    m_turnHolder = platform::currentThreadId();
    m_origin = origin;
}

// Origin and holder are cleared before unlocking; afterwards they belong to the next thread and
// would be overwritten.
void ApplicationState::giveUpTurn() {
    m_origin = nullptr;
    m_turnHolder = 0;
    m_turn.unlock();
}

ApplicationState::Turn::Turn(ApplicationState& state, const TW_IDENTITY* origin) : m_state(state) {
    m_state.takeTurn(origin);
}

ApplicationState::Turn::~Turn() {
    m_state.giveUpTurn();
}

// The origin is saved before giveUpTurn() clears it. Only the pointer is kept, so the identity
// must outlive the pause.
ApplicationState::Pause::Pause(ApplicationState& state) : m_state(state), m_origin(state.m_origin) {
    m_state.giveUpTurn();
}

// May block until another triplet has finished.
ApplicationState::Pause::~Pause() {
    m_state.takeTurn(m_origin);
}

} // namespace kestra::twain
