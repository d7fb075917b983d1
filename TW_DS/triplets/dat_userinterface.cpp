#include "TW_DS/triplets/dat_userinterface.h"

#include "TW_DS/log.h"

#include <kestra/twain_custom.h>

namespace kestra::twain {

TwainResult DatUserinterface::handle(TW_UINT16 message, TW_USERINTERFACE* request) {
    if (message == MSG_DISABLEDS)
        return disableDs();
    if (message != MSG_ENABLEDS && message != MSG_ENABLEDSUIONLY)
        return failure(TWCC_BADPROTOCOL);
    if (!m_source.stageIn(Stage::DsOpen, Stage::DsConfig))
        return failure(TWCC_SEQERROR);
    if (!request)
        return failure(TWCC_BADVALUE);
    if (!m_source.notifier.callerIsInside())
        m_source.state.enabledFrom(platform::messageLoopOf(request->hParent));

    if (message == MSG_ENABLEDSUIONLY)
        return enableDsUiOnly(request->hParent);
    return request->ShowUI ? enableDsWithUi(request->hParent) : m_control.startScan();
}

TwainResult DatUserinterface::enableDsWithUi(TW_HANDLE parentWindow) {
    const TwainResult shown = showSettings({.local = true, .beforeScan = true, .parentWindow = parentWindow});
    if (shown.failed())
        return shown;

    // After a cancel the application has been asked to disable the source, and may even have done so by now.
    if (!m_editor.awaitEnd() || m_source.state.stage() < Stage::DsEnabled) {
        logInfo("ShowUI cancelled");
        return success();
    }
    m_source.profiles.catchUp();
    m_source.slot.clear(Stage::DsOpen);
    m_source.notifier.cancelJobMessages();
    return m_control.startScan();
}

TwainResult DatUserinterface::enableDsUiOnly(TW_HANDLE parentWindow) {
    // At the scanner, only the profile that the host sends can be edited.
    const bool local = m_source.configuration.localGui();
    if (!local && !m_source.profiles.internalProfileName().empty())
        return failure(TWCC_BADPROTOCOL);
    return showSettings({.local = local, .parentWindow = parentWindow});
}

TwainResult DatUserinterface::showSettings(const SettingsEditor::Showing& showing) {
    if (m_source.state.stage() == Stage::DsConfig) {
        if (const uint32_t result = m_source.scanner.SetReady(false)) {
            logError("Error setting scanner not ready: ", result);
            return failure(TWCC_OPERATIONERROR);
        }
    }
    m_source.state.moveTo(Stage::DsConfig);

    const bool ownProfile = m_source.profiles.internalProfileName().empty();
    if ((ownProfile && m_source.profiles.sendProfile() != ERR_NOERROR) || !m_editor.open(showing)) {
        // The scanner is not prepared, and the next MSG_ENABLEDS must not take it to be.
        m_source.slot.clear(Stage::DsOpen);
        return failure(TWCC_OPERATIONERROR);
    }
    m_source.state.moveTo(Stage::DsEnabled);
    return success();
}

TwainResult DatUserinterface::disableDs() {
    if (m_source.state.stage() < Stage::DsEnabled)
        return failure(TWCC_SEQERROR);

    m_editor.close();
    m_control.stopScan();
    m_source.profiles.updateCounters();
    m_source.slot.clear(Stage::DsOpen);

    if (m_source.configuration.localGui())
        m_control.sendProfileToScanner();
    // The application wants the operator to be able to start the next scan at the device.
    if (m_source.events.isEventEnabled(KESDE_START) && !m_control.prepareScanner().failed())
        m_source.scanner.SetReady(true);
    return success();
}

} // namespace kestra::twain
