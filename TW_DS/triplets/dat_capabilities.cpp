/*
 * Takes a capability message through its checks and on to one method of one capability. handle()
 * tests the pointer, the stage, the profile lock and the table, in that order. Messages that can
 * alter a setting then go through change(), which takes a prepared scanner out of readiness, calls
 * dispatch() and prepares it again; the others go to dispatch() directly. The configuration, host,
 * profiles and scanner used on the way come from one context, which the capability table is built
 * with as well.
 */
#include "TW_DS/triplets/dat_capabilities.h"

#include "TW_DS/CapabilityDef/cap_device_events.h"
#include "TW_DS/CapabilityDef/supported_lists.h"
#include "TW_DS/CapabilityDef/table_builder.h"
#include "TW_DS/configuration.h"
#include "TW_DS/log.h"
#include "TW_DS/scanner/source_profile.h"
#include "TW_DS/table/capabilities.h"
#include "TW_DS/twain/names.h"

#include <kestra/twain_custom.h>

#include <algorithm>

namespace kestra::twain {

namespace {

// These are no part of a profile, or reach the scanner without one.
constexpr TW_UINT16 PROFILE_LOCK_EXEMPT[] = {
    CAP_XFERCOUNT,   ICAP_UNITS,      ICAP_XFERMECH,         CAP_FEEDERENABLED,      CAP_AUTOFEED,
    CAP_INDICATORS,  CAP_AUTOSCAN,    CAP_MAXBATCHBUFFERS,   CAP_DEVICEEVENT,        CAP_LANGUAGE,
    CAP_FEEDERORDER, CAP_SHEETCOUNT,  ICAP_EXTIMAGEINFO,     KESCAP_COUNTER1,        KESCAP_COUNTER2,
    KESCAP_COUNTER3, KESCAP_COUNTER4, KESCAP_ENDXFER_NOWAIT, KESCAP_SCANNER_PROFILE,
};

// Compatibility.profilehandling, for applications that give up when a setting is refused.
constexpr int LOCK_ANSWERS_CHECK_STATUS = 1;
constexpr int LOCK_ANSWERS_SUCCESS = 2;

bool isChange(TW_UINT16 message) {
    return message == MSG_SET || message == MSG_RESET || message == MSG_SETCONSTRAINT || message == MSG_RESETALL;
}

// Hands the result through unchanged, so that dispatchTo() can wrap a call in its return
// statement.
TwainResult reported(const char* operation, TW_UINT16 number, TwainResult result) {
    if (result.failed())
        logWarning(operation, " on cap ", capName(number), " failed");
    return result;
}

} // namespace

// The context is built first, when the table and the cameras do not exist yet. Nothing may use the
// table through it before the body runs, CameraManager's constructor included.
DatCapabilities::DatCapabilities(const CapabilityServices& services)
    : m_context{services, m_table, m_cameras}, m_cameras(m_context) {
    TableBuilder builder(m_context);
    addCapabilities(builder);
    m_table.get<CapSupportedCaps>().setCapabilities(m_table);
}

TwainResult DatCapabilities::handle(TW_UINT16 message, TW_CAPABILITY* capability) {
    if (capability == nullptr)
        return BAD_VALUE;
    const TW_UINT16 number = capability->Cap;
    logInfo(capName(number), " / ", msgName(message), " (", twonName(capability->ConType), ")");

    if (m_context.host.stage() < Stage::DsOpen)
        return failure(TWCC_SEQERROR);
    // Comes before the table lookup, so under a lock even an unknown number gets the lock's
    // answer.
    if (isChange(message) && isLocked(number))
        return lockedAnswer();
    // An unknown number is a valid question for MSG_QUERYSUPPORT, which answers it with a mask of
    // 0, and MSG_RESETALL concerns no single capability. For the other messages this test is what
    // lets dispatch() dereference the pointer it finds.
    if (m_table.find(number) == nullptr && message != MSG_QUERYSUPPORT && message != MSG_RESETALL) {
        logWarning("Capability ", capName(number), " Unsupported");
        return failure(TWCC_CAPUNSUPPORTED);
    }
    return isChange(message) ? change(message, *capability) : dispatch(message, *capability);
}

void DatCapabilities::resetAll() {
    for (const auto& [number, capability] : m_table.entries()) {
        if (number != KESCAP_SCANNER_PROFILE)
            capability->reset();
    }
}

bool DatCapabilities::isLocked(TW_UINT16 number) const {
    return !m_context.profiles.internalProfileName().empty() && std::ranges::count(PROFILE_LOCK_EXEMPT, number) == 0;
}

TwainResult DatCapabilities::lockedAnswer() const {
    // With 2 the application is told that its change succeeded although nothing was set, with 1 it
    // gets a warning status, and any other value refuses.
    switch (m_context.configuration.profilehandling) {
    case LOCK_ANSWERS_SUCCESS:
        return success();
    case LOCK_ANSWERS_CHECK_STATUS:
        return {TWRC_CHECKSTATUS, TWCC_CAPSEQERROR};
    default:
        return NOT_NOW;
    }
}

TwainResult DatCapabilities::change(TW_UINT16 message, TW_CAPABILITY& capability) {
    CapabilityHost& host = m_context.host;
    if (host.stage() == Stage::DsConfig)
        m_context.scanner.SetReady(false);

    const TwainResult result = dispatch(message, capability);

    // The change itself may have moved the stage, by arming or disarming the scanner.
    if (host.stage() == Stage::DsConfig) {
        // This runs after a failed change too, since the scanner may already have been made not
        // ready above. If the preparation fails, its result replaces that of the change.
        host.leaveConfigStage();
        if (const TwainResult prepared = host.prepareScanner(); prepared != success()) {
            logError("Error preparing scanner while in DsConfig");
            // The application frees no container that comes with a failure.
            if (message == MSG_RESET && result == success())
                m_table.find(capability.Cap)->discardAnswer(capability);
            return prepared;
        }
        // Without start events the scanner is not made ready again here.
        if (m_table.get<CapDeviceEvents>().isEnabled(KESDE_START))
            m_context.scanner.SetReady(true);
    }
    return result;
}

TwainResult DatCapabilities::dispatch(TW_UINT16 message, TW_CAPABILITY& capability) {
    if (message == MSG_RESETALL) {
        resetAll();
        return success();
    }
    BaseCapability* target = m_table.find(capability.Cap);
    if (message == MSG_QUERYSUPPORT)
        return buildSupportMask(m_context.memory, capability, target != nullptr ? target->querySupport() : 0);
    return dispatchTo(*target, message, capability);
}

TwainResult DatCapabilities::dispatchTo(BaseCapability& target, TW_UINT16 message, TW_CAPABILITY& capability) {
    const TW_UINT16 number = capability.Cap;
    switch (message) {
    case MSG_GET: {
        const TwainResult result = reported("Get", number, target.get(capability));
        // Logged after the call, because the capability sets the container type as it answers.
        logInfo("Get ", twonName(capability.ConType));
        return result;
    }
    case MSG_GETCURRENT:
        return reported("Getcurrent", number, target.getCurrent(capability));
    case MSG_GETDEFAULT:
        return reported("Getdefault", number, target.getDefault(capability));
    case MSG_SET:
    case MSG_SETCONSTRAINT:
        // Before TWAIN 2.2 the two were one message. Such an application selects values, but cannot constrain.
        if (!m_context.host.twain22Pair())
            return reported("Setconstraint (dispatch->set)", number, target.set(capability));
        if (message == MSG_SET)
            return reported("Set", number, target.set(capability));
        return reported("Setconstraint", number, target.setconstraint(capability));
    case MSG_RESET:
        // A reset is refused from DsEnabled on, while sets are passed to the capability without a
        // stage test here.
        if (m_context.host.stage() >= Stage::DsEnabled)
            return failure(TWCC_SEQERROR);
        return reported("Reset", number, target.reset(capability));
    default:
        return failure(TWCC_CAPBADOPERATION);
    }
}

} // namespace kestra::twain
