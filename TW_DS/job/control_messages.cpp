/*
 * Sorts each control message by type and passes it to the slot, the settings editor, the profile
 * list or the event queue. What value and text mean depends on the type: value may be an error
 * code, a state, a length or a sheet's sequence id. Scanner errors take a longer path, which
 * stores their number before the slot can announce them.
 */
#include "TW_DS/job/control_messages.h"

#include "TW_DS/CapabilityDef/scanner_capabilities.h"
#include "TW_DS/log.h"
#include "platform/text.h"

#include <kestra/twain_custom.h>

namespace kestra::twain {
namespace {

constexpr TW_UINT16 ERROR_NUMBER_WITH_EVENT = 222;

void addProfileName(const SourceContext& source, const std::string& name, bool isLast) {
    auto& list = source.capabilities.get<CapScannerProfileGetList>();
    list.addInternalProfile(name);
    // The closing message carries a name too, so the selection waits until that one is in the
    // list.
    if (isLast)
        list.selectRemoteEntry();
}

void reportScannerError(const SourceContext& source, uint32_t type, uint32_t seqId, const std::string& detail) {
    // The number comes first: an application asks for it as soon as it hears of the error.
    const auto number = static_cast<TW_UINT16>(platform::leadingInteger(detail));
    source.capabilities.get<CapScannerError>().report(number);

    if (type == CTYPE_SCANERROR_PAPERJAM)
        source.events.postEvent(TWDE_PAPERJAM);
    if (type == CTYPE_SCANERROR_DOUBLEFEED)
        source.events.postEvent(TWDE_PAPERDOUBLEFEED);
    logInfo("Scanner error ", type, "with sid ", seqId);
    // A seqId of 7 ties the error to sheet 7, whereas 0 makes it hard.
    source.slot.setError({seqId, type});
    if (number == ERROR_NUMBER_WITH_EVENT)
        source.events.postEvent(KESDE_ERROR_222);
}

} // namespace

void routeControlMessage(const SourceContext& source, SettingsEditor& editor, uint32_t type, uint32_t value,
                         const std::string& text) {
    switch (type) {
    case CTYPE_ERROR:
        // Here value is the code, and sequence id 0 makes the error hard, so later ones are
        // ignored while it is pending.
        return source.slot.setError({0, value});
    case CTYPE_SETUPLIST:
    case CTYPE_SETUPLIST_END:
        return addProfileName(source, text, type == CTYPE_SETUPLIST_END);
    case CTYPE_STATUS:
        return source.slot.setScannerState(value);
    case CTYPE_CONFIG_DONE:
        // A value beyond the end of text yields the whole text.
        return editor.editDone(text.substr(0, value));
    case CTYPE_CONFIG_ERROR:
        return editor.editFailed();
    case CTYPE_FEEDER:
        return source.events.postEvent(value == 0 ? KESDE_FEEDEREMPTY : KESDE_FEEDERLOADED);
    case CTYPE_FEEDER_NEXT:
        // The names are the wrong way round, but applications know the numbers.
        return source.events.postEvent(value == 0 ? KESDE_FEEDERNEXTLOADED : KESDE_FEEDERNEXTEMPTY);
    case CTYPE_FEEDER_SIDE:
        return source.events.postEvent(KESDE_FEEDERSWITCHED);
    default:
        // Borrows the slot's inclusive range check; types outside it are dropped silently.
        if (TransferSlot::Error{.code = type}.isScannerError())
            reportScannerError(source, type, value, text);
    }
}

} // namespace kestra::twain
