#include "TW_DS/triplets/dat_pendingxfers.h"

#include "TW_DS/log.h"

#include <kestra/twain_custom.h>

namespace kestra::twain {
namespace {

using enum TransferSlot::Outlook;
using enum TransferSlot::Wait;

// Some applications wait for a request before they disable a source, although they have been told that the batch is
// over. The others have disabled it within this time.
constexpr std::chrono::milliseconds CLOSE_REQUEST_DELAY{750};

} // namespace

TwainResult DatPendingxfers::handle(TW_UINT16 message, TW_PENDINGXFERS* pending) {
    switch (message) {
    case MSG_GET:
        return get(pending);
    case MSG_ENDXFER:
        return endXfer(pending);
    case MSG_RESET:
        if (m_source.state.stage() != Stage::XferReady)
            return failure(TWCC_SEQERROR);
        m_control.cancelTransfers();
        return success();
    case MSG_STOPFEEDER:
        if (m_source.state.stage() < Stage::DsEnabled)
            return failure(TWCC_SEQERROR);
        return m_source.scanner.ScanStop() == ERR_NOERROR ? success() : failure(TWCC_OPERATIONERROR);
    default:
        return failure(TWCC_BADPROTOCOL);
    }
}

TwainResult DatPendingxfers::get(TW_PENDINGXFERS* pending) {
    if (m_source.state.stage() < Stage::DsOpen)
        return failure(TWCC_SEQERROR);
    if (!pending)
        return failure(TWCC_BADVALUE);

    const TW_INT16 count = m_source.slot.waitForImage(ForAsLongAsItScans) == Ready ? -1 : 0;
    pending->Count = static_cast<TW_UINT16>(count);
    logInfo("GetXfer count is ", count);
    return success();
}

TwainResult DatPendingxfers::endXfer(TW_PENDINGXFERS* pending) {
    if (m_source.state.stage() < Stage::XferReady)
        return failure(TWCC_SEQERROR);
    if (!pending)
        return failure(TWCC_BADVALUE);

    const bool noWait = m_source.valueOf(KESCAP_ENDXFER_NOWAIT) != 0;
    pending->Count = 0;
    // An image of which the application has had nothing stays: polling without waiting would lose pages otherwise.
    if (m_source.state.stage() == Stage::Xferring)
        m_source.slot.resetImagedata();

    if (noWait) {
        logInfo("Check but don't wait for next image");
        if (m_source.slot.waitForImage(Briefly) == NotYet)
            return {KESRC_NO_IMAGE_YET};
    }
    const TW_INT16 count = awaitNextImage();
    pending->Count = static_cast<TW_UINT16>(count);
    logInfo("EndXfer count is ", count);
    return success();
}

TW_INT16 DatPendingxfers::awaitNextImage() {
    logInfo("Wait for next image");
    if (m_source.slot.waitForImage(ForAsLongAsItScans) == Ready || !m_source.slot.endTransfers()) {
        logInfo("Images available");
        const TW_INT16 count = m_control.takePendingCount();
        logInfo("Image arrived.");
        return count;
    }

    if (m_source.state.stage() >= Stage::DsEnabled && m_source.scanner.GetScannerState() != KES_STATE_SCANNING) {
        m_source.notifier.post(MSG_CLOSEDSREQ, CLOSE_REQUEST_DELAY,
                               "Notified application to close, because of no MSG_CLOSEDS after MSG_ENDXFER with 0");
    }
    return 0;
}

} // namespace kestra::twain
