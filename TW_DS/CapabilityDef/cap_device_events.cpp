/*
 * Keeps the list of device events that the application asked for and brings the scanner in line
 * with it. A request is cut down to the allowed events and stored, and then KESDE_START decides
 * between arm, which prepares the scanner and sets it ready, and disarm, which takes that back.
 * From Stage::DsEnabled on, neither a selection nor a reset changes anything.
 */
#include "TW_DS/CapabilityDef/cap_device_events.h"

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/CapabilityDef/value_list.h"
#include "TW_DS/log.h"
#include "TW_DS/scanner/scanner_interface.h"

#include <kestra/twain_custom.h>

namespace kestra::twain {

namespace {

void logEvents(const char* heading, const std::vector<Number>& events) {
    logInfo(heading);
    for (const Number event : events)
        logInfo("\t", event);
}

} // namespace

// No event is selected by default. Without an adaptor the list is read under the mutex, which lets
// isEnabled run on any thread.
CapDeviceEvents::CapDeviceEvents(const CapabilityContext& context)
    : ArrayCapability(context, item::UINT16, CONSTRAINABLE,
                      {TWDE_CHECKDEVICEONLINE, TWDE_DEVICEOFFLINE, TWDE_IMAGEDELETED, TWDE_PAPERDOUBLEFEED,
                       TWDE_PAPERJAM, KESDE_START, KESDE_FEEDEREMPTY, KESDE_FEEDERLOADED, KESDE_FEEDERNEXTLOADED,
                       KESDE_FEEDERNEXTEMPTY, KESDE_FEEDERSWITCHED, KESDE_INTEGRITYFAILED, KESDE_ERROR_222},
                      {}, nullptr) {}

bool CapDeviceEvents::isEnabled(TW_UINT16 event) const {
    std::vector<Number> events;
    getValues(events);
    return contains(events, event);
}

TwainResult CapDeviceEvents::selectValue(const std::vector<Number>& requested) {
    if (context().host.stage() >= Stage::DsEnabled)
        return failure(TWCC_SEQERROR);

    logEvents("Values:", requested);
    // Filtering the allowed list by the request, not the reverse, gives a fixed order and drops
    // repeats. A request of KESDE_START, TWDE_PAPERJAM, TWDE_PAPERJAM is stored as TWDE_PAPERJAM,
    // KESDE_START, and as 2 is less than 3 the answer is CHECK_STATUS.
    std::vector<Number> events = allowedValues();
    std::erase_if(events, [&](Number event) { return !contains(requested, event); });
    store(events);
    logEvents("CurrentValues:", events);

    if (!contains(events, KESDE_START))
        disarm();
    else if (const TwainResult result = arm(); result != success())
        return result;
    return events.size() < requested.size() ? CHECK_STATUS : success();
}

TwainResult CapDeviceEvents::restoreDefault() {
    if (context().host.stage() < Stage::DsEnabled) {
        disarm();
        store({});
    }
    return success();
}

TwainResult CapDeviceEvents::arm() {
    CapabilityHost& host = context().host;
    KestraScannerInterface& scanner = context().scanner;
    // When KESDE_START is selected again in Stage::DsConfig, the profile is not sent a second
    // time.
    if (host.stage() == Stage::DsOpen) {
        if (const TwainResult result = host.prepareScanner(); result != success())
            return result;
    }

    if (const uint32_t code = scanner.SetReady(true); code != 0) {
        logError("Could not set scanner ready: ", code);
    } else if (const uint32_t breakCode = scanner.ScanBreak(); breakCode != 0) {
        logError("Could not set scanner break: ", breakCode);
        scanner.SetReady(false);
    } else {
        return success();
    }
    // Both failures come through here, so that a failed attempt does not leave the host in
    // Stage::DsConfig.
    host.leaveConfigStage();
    return OPERATION_ERROR;
}

void CapDeviceEvents::disarm() {
    context().host.leaveConfigStage();
    context().scanner.SetReady(false);
    context().scanner.ScanContinue();
}

} // namespace kestra::twain
