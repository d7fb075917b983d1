#include "TW_DS/triplets/dat_identity.h"

#include "TW_DS/job/saved_settings.h"
#include "TW_DS/log.h"
#include "TW_DS/scanner/description_log.h"
#include "platform/text.h"

namespace kestra::twain {
namespace {

using platform::boundedText;

constexpr std::chrono::milliseconds CALLBACK_PATIENCE{2000};

// Logs who is opening the source, and returns what the scanner is told about that.
std::string introduce(const TW_IDENTITY& application) {
    const std::string product(boundedText(application.ProductName));
    const std::string manufacturer(boundedText(application.Manufacturer));
    const std::string info(boundedText(application.Version.Info));
    const std::string version =
        platform::formatText("%u.%u", application.Version.MajorNum, application.Version.MinorNum);

    logInfo("App ", product, " from ", manufacturer, ", Version ", version, " (", info, ") connected");
    logInfo("Supported: ", std::hex, TW_UINT32{application.SupportedGroups});
    logInfo("Protocol ", application.ProtocolMajor, ".", application.ProtocolMinor);
    logInfo("Driver ", DRIVER_VERSION);
    logInfo("Connect to Scanner");
    return product + " " + manufacturer + " (" + info + ", " + version + ")";
}

} // namespace

TwainResult DatIdentity::handle(TW_UINT16 message, TW_IDENTITY* identity) {
    switch (message) {
    case MSG_GET:
        if (!identity)
            return failure(TWCC_BADVALUE);
        *identity = m_source.state.sourceIdentity();
        return success();
    case MSG_OPENDS:
        return openDs(identity);
    case MSG_CLOSEDS:
        if (!m_source.stageIn(Stage::DsOpen, Stage::DsConfig))
            return failure(TWCC_SEQERROR);
        disconnect();
        return success();
    default:
        return failure(TWCC_BADPROTOCOL);
    }
}

TwainResult DatIdentity::openDs(const TW_IDENTITY* identity) {
    const TW_IDENTITY* origin = m_source.state.origin();
    if (!origin)
        return failure(TWCC_BADVALUE);
    const TW_UINT32 holder = m_source.state.applicationIdentity().Id;
    if (holder != 0 && holder != origin->Id)
        return failure(TWCC_MAXCONNECTIONS);
    if (m_source.state.stage() != Stage::DsmOpen)
        return failure(TWCC_SEQERROR);
    if (!identity)
        return failure(TWCC_BADVALUE);

    // After a failed open the manager unloads the source without closing it.
    m_source.state.attach(*origin, identity->Id);
    if (!m_source.notifier.callerIsInside())
        m_source.state.openedFrom(platform::messageLoopOf(nullptr));
    try {
        const TwainResult result = connect(*origin);
        if (result.failed())
            disconnect();
        return result;
    } catch (...) {
        disconnect();
        throw;
    }
}

TwainResult DatIdentity::connect(const TW_IDENTITY& application) {
    m_manager.settleEntry();
    m_source.notifier.start();
    if (m_source.scanner.ScannerConnect(introduce(application)) != ERR_NOERROR)
        return failure(TWCC_NODS);
    m_capabilities.resetAll();

    SourceProfile& profiles = m_source.profiles;
    if (profiles.fetchVersionConfig() != ERR_NOERROR || profiles.fetchServiceParam() != ERR_NOERROR)
        return failure(TWCC_OPERATIONERROR);
    logScannerDescription(profiles.versionConfig(), profiles.serviceParam());

    if (const TwainResult read = readProfile(); read.failed())
        return read;
    m_source.slot.clear(Stage::DsOpen);
    return success();
}

TwainResult DatIdentity::readProfile() {
    SourceProfile& profiles = m_source.profiles;
    const auto last = m_source.configuration.lastprofilehandling == 1 ? readLastProfile() : std::nullopt;
    if (last)
        logInfo("Found last profile: ", *last);

    const bool isText = last && isProfileText(*last, m_source.capabilities);
    if (last && !isText) {
        // "remote" names the profile that the scanner kept for us. Ours has only just been reset and must not be sent.
        if (*last != REMOTE_PROFILE_NAME)
            profiles.selectProfile(*last, false);
        if (m_source.scanner.SelectScannerSetup(last->empty() ? profiles.getProfileName() : *last) != ERR_NOERROR)
            return failure(TWCC_OPERATIONERROR);
    }

    if ((isText ? profiles.fetchProfile(*last) : profiles.fetchProfile()) != ERR_NOERROR) {
        logError("Could not get remote profile settings from scanner");
        return failure(TWCC_OPERATIONERROR);
    }
    return success();
}

void DatIdentity::disconnect() {
    m_source.events.withdraw(m_source.notifier.stop());
    m_source.slot.clear(Stage::DsmOpen);
    const uint32_t result = m_source.scanner.ScannerDisconnect();
    logInfo("Scanner disconnect returns ", result);

    // With a stored profile still marked, the next open's reset of the counters would go to the scanner.
    m_source.profiles.catchUp();
    m_source.profiles.clearInternalProfileName();
    m_source.state.detach();
    releaseNotifier();
}

// The manager unloads the source as soon as it is closed. If a notification is still under way then, because the close
// was sent from inside it or the application's callback waits for the thread that is closing, it would return into
// code that is gone. In that case the library holds on to itself, until a later close finds nobody inside.
void DatIdentity::releaseNotifier() {
    {
        const ApplicationState::Pause pause(m_source.state);
        m_source.notifier.awaitIdle(CALLBACK_PATIENCE);
    }
    if (m_source.notifier.release())
        m_ownLibrary = {};
    else if (!m_ownLibrary)
        m_ownLibrary = platform::Module::load(platform::ownModulePath());
}

} // namespace kestra::twain
