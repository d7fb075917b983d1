#include "TW_DS/triplets/small_handlers.h"

#include "TW_DS/log.h"
#include "TW_DS/twain/names.h"
#include "platform/text.h"

#include <kestra/twain_custom.h>

#include <cstring>

namespace kestra::twain {
namespace {

struct TrayMove {
    TW_UINT16 type;
    TW_UINT16 message;
    uint32_t position;
    uint32_t (KestraScannerInterface::*command)(uint32_t);
};

constexpr TrayMove TRAY_MOVES[] = {
    {KESDAT_FEEDER, KESMSG_FEEDER_SWITCH, 0, &KestraScannerInterface::SwitchFeeder},
    {KESDAT_FEEDER, KESMSG_FEEDER_LEFT, 2, &KestraScannerInterface::SwitchFeeder},
    {KESDAT_FEEDER, KESMSG_FEEDER_RIGHT, 1, &KestraScannerInterface::SwitchFeeder},
    {KESDAT_OUTPUT, KESMSG_OUTPUT_SWITCH, 0, &KestraScannerInterface::SwitchOutput},
    {KESDAT_OUTPUT, KESMSG_OUTPUT_UP, 2, &KestraScannerInterface::SwitchOutput},
    {KESDAT_OUTPUT, KESMSG_OUTPUT_DOWN, 1, &KestraScannerInterface::SwitchOutput},
    {KESDAT_OUTPUT, KESMSG_REAR_SWITCH, 0, &KestraScannerInterface::SwitchRear},
    {KESDAT_OUTPUT, KESMSG_REAR_SWITCH_2, 0, &KestraScannerInterface::SwitchRear},
    {KESDAT_OUTPUT, KESMSG_REAR_SWITCH_3, 0, &KestraScannerInterface::SwitchRear},
};

} // namespace

TwainResult DatEvent::handle(TW_UINT16 message, TW_EVENT* event) {
    if (const TwainResult checked = checkRequest(message, MSG_PROCESSEVENT, event); checked.failed())
        return checked;
    event->TWMessage = MSG_NULL;
    return {TWRC_NOTDSEVENT};
}

TwainResult DatStatus::handle(TW_UINT16 message, TW_STATUS* status) {
    if (const TwainResult checked = checkRequest(message, MSG_GET, status); checked.failed())
        return checked;
    status->ConditionCode = m_lastCondition;
    logInfo("Current Condition Code: ", twccName(status->ConditionCode));
    return success();
}

TwainResult DatXfergroup::handle(TW_UINT16 message, void* group) {
    if (const TwainResult checked = checkRequest(message, MSG_GET, group); checked.failed())
        return checked;
    std::memcpy(group, &DG_IMAGE, sizeof DG_IMAGE);
    return success();
}

TwainResult DatMetrics::handle(TW_UINT16 message, TW_METRICS* metrics) {
    if (const TwainResult checked = checkRequest(message, MSG_GET, metrics); checked.failed())
        return checked;
    const TransferSlot::Metrics counted = m_slot.metrics();
    *metrics = {.SizeOf = sizeof *metrics, .ImageCount = counted.images, .SheetCount = counted.sheets};
    return success();
}

TwainResult DatSetupfilexfer::handle(TW_UINT16 message, TW_SETUPFILEXFER* setup) {
    if (message != MSG_GET && message != MSG_GETDEFAULT && message != MSG_SET && message != MSG_RESET)
        return failure(TWCC_BADPROTOCOL);
    if (!setup)
        return failure(TWCC_BADVALUE);

    if (message == MSG_SET) {
        platform::copyText(m_setup.FileName, platform::boundedText(setup->FileName));
        m_setup.Format = setup->Format;
    } else if (message == MSG_RESET) {
        m_setup = DEFAULT;
    } else {
        *setup = message == MSG_GET ? m_setup : DEFAULT;
    }
    return success();
}

TwainResult DatTrays::handle(TW_UINT16 message, void*) {
    for (const TrayMove& move : TRAY_MOVES) {
        if (move.type == m_type && move.message == message)
            return (m_scanner.*move.command)(move.position) == ERR_NOERROR ? success() : failure(TWCC_OPERATIONERROR);
    }
    return failure(TWCC_BADPROTOCOL);
}

} // namespace kestra::twain
