#include "TW_DS/job/job_control.h"

#include "TW_DS/log.h"
#include "platform/worker.h"

#include <algorithm>

namespace kestra::twain {
namespace {

using namespace std::chrono_literals;

constexpr auto ERROR_RETRY_PAUSE = 200ms;
constexpr auto READY_PAUSE = 10ms;
constexpr int READY_RETRIES = 5;

constexpr auto DISCARD_SLICE = 250ms;
constexpr auto LATE_NOTICE_PAUSE = 50ms;

constexpr Number ANY_NUMBER = -1;
constexpr Number MOST_SHEETS = 32767;
constexpr uint32_t UNTIL_EMPTY = 0;

} // namespace

TwainResult JobControl::sendProfileToScanner() {
    if (m_source.state.stage() != Stage::DsOpen)
        return failure(TWCC_SEQERROR);

    uint32_t result;
    while ((result = m_source.profiles.sendProfile()) == ERR_SCANNER_ERRORACTIVE)
        platform::sleepFor(ERROR_RETRY_PAUSE);
    if (result == ERR_NOERROR)
        return success();
    logInfo("Error sending profile ", result);
    return failure(result == ERR_SCANNER_NOTIDLE ? TWCC_SEQERROR : TWCC_OPERATIONERROR);
}

TwainResult JobControl::prepareScanner() {
    if (const TwainResult sent = sendProfileToScanner(); sent.failed())
        return sent;
    if (m_source.scanner.SetNumberOfSheets(inferNumberOfSheets()) != ERR_NOERROR)
        return failure(TWCC_OPERATIONERROR);
    if (const uint32_t result = m_source.scanner.ScanBreak()) {
        logWarning("could not send break to scanner: ", result);
        return failure(TWCC_OPERATIONERROR);
    }
    m_source.state.moveTo(Stage::DsConfig);
    return success();
}

uint32_t JobControl::inferNumberOfSheets() {
    logInfo("Inferring number of sheets");
    const Number transfers = m_source.valueOf(CAP_XFERCOUNT);
    logInfo("Xfercount is ", transfers);
    const Number sheetLimit = m_source.valueOf(CAP_SHEETCOUNT);
    logInfo("Sheetcount is ", sheetLimit);

    const bool countsImages = m_source.configuration.xfercountsemantics != 0;
    m_pendingCount = static_cast<TW_INT16>(countsImages ? transfers : ANY_NUMBER);

    Number sheets = MOST_SHEETS;
    if (transfers > 0)
        sheets = countsImages ? m_source.profiles.countSheetsFor(transfers) : transfers;
    if (sheetLimit > 0)
        sheets = std::min(sheets, sheetLimit);
    else if (transfers == ANY_NUMBER)
        sheets = UNTIL_EMPTY;

    const bool autoscan = m_source.valueOf(CAP_AUTOSCAN) != 0;
    logInfo("Bool autoscan: ", autoscan);
    if (!autoscan) {
        logInfo("Autoscan off, setting count to 1");
        sheets = 1;
    }
    return static_cast<uint32_t>(sheets);
}

TwainResult JobControl::startScan() {
    const TwainResult result = m_source.state.stage() == Stage::DsOpen ? startUnprepared() : startPrepared();
    if (!result.failed())
        m_source.slot.beginJob();
    return result;
}

TwainResult JobControl::startUnprepared() {
    if (const TwainResult prepared = prepareScanner(); prepared.failed())
        return prepared;
    // What went wrong between two jobs is nothing to break off this one for.
    m_source.slot.clear(Stage::DsConfig);

    if (m_source.scanner.SetReady(true) != ERR_NOERROR) {
        // From Stage::DsConfig no later MSG_ENABLEDS would make the scanner ready.
        m_source.slot.clear(Stage::DsOpen);
        return failure(TWCC_OPERATIONERROR);
    }
    m_source.state.moveTo(Stage::DsEnabled);

    if (!awaitReady() || startScanner() != ERR_NOERROR)
        logInfo("Scan start has error");
    else if (releaseImages())
        return success();
    stopScan();
    m_source.slot.clear(Stage::DsOpen);
    return failure(TWCC_OPERATIONERROR);
}

TwainResult JobControl::startPrepared() {
    m_source.state.moveTo(Stage::DsEnabled);

    // The operator may have started it at the device.
    const uint32_t state = m_source.scanner.GetScannerState();
    // After an error, an opened cover say, it would refuse this start and every later one.
    if (state == KES_STATE_NOT_READY && m_source.scanner.SetReady(true) == ERR_NOERROR)
        awaitReady();
    const uint32_t result = state == KES_STATE_SCANNING ? uint32_t{ERR_NOERROR} : startScanner();

    if (result != ERR_NOERROR)
        logError("Error starting scanner: ", result);
    else if (releaseImages())
        return success();
    m_source.slot.clear(Stage::DsConfig);
    m_source.notifier.cancelJobMessages();
    return failure(TWCC_OPERATIONERROR);
}

// The operator may start the scanner at the device just before the scanner is told to; its notice is on its way then.
uint32_t JobControl::startScanner() {
    const uint32_t result = m_source.scanner.ScanStart();
    if (result != ERR_SCANNER_ISSCANNING)
        return result;
    logInfo("The scanner was started at the device");
    return ERR_NOERROR;
}

bool JobControl::awaitReady() {
    uint32_t state = m_source.scanner.GetScannerState();
    logInfo("Trying to send in state: ", state);
    for (int retry = 0; state != KES_STATE_READY && retry < READY_RETRIES; ++retry) {
        platform::sleepFor(READY_PAUSE);
        state = m_source.scanner.GetScannerState();
    }
    logInfo("Final state is: ", state);
    return state == KES_STATE_READY;
}

bool JobControl::releaseImages() {
    const uint32_t result = m_source.scanner.ScanContinue();
    if (result != ERR_NOERROR)
        logError("Error sending continue to scanner ", result);
    return result == ERR_NOERROR;
}

TW_INT16 JobControl::takePendingCount() {
    if (m_pendingCount > 0)
        --m_pendingCount;
    // An application that is told 0 takes the batch for complete, and would never hear of the error.
    return m_pendingCount == 0 && m_source.slot.hasError() ? TW_INT16{1} : m_pendingCount;
}

void JobControl::cancelTransfers() {
    const bool discarding = m_source.slot.cancelTransfers();
    m_source.scanner.ScanStop();
    logInfo("ResetXfer: Reset all remaining images");
    if (discarding) {
        discardRemainingImages();
        m_source.slot.stopDiscarding();
    }
}

void JobControl::stopScan() {
    const bool imageWasWaiting = m_source.slot.abandonJob();
    m_source.notifier.cancelJobMessages();

    m_source.scanner.SetReady(false);
    const bool scanning = m_source.scanner.GetScannerState() == KES_STATE_SCANNING;
    if (scanning)
        m_source.scanner.ScanStop();
    // Images that are still being held back would wait in the API for the next job.
    if ((scanning && releaseImages()) || imageWasWaiting)
        discardRemainingImages();
    m_source.slot.stopDiscarding();
}

void JobControl::discardRemainingImages() {
    logInfo("Starting to discard images");
    logInfo("unlocking mutex data");

    // A scanner that has vanished never says that it has stopped, nor takes back the images that it announced.
    std::chrono::milliseconds silence{};
    while (imagesRemain()) {
        silence = m_source.slot.awaitProgress(DISCARD_SLICE) ? 0ms : silence + DISCARD_SLICE;
        if (silence >= (m_source.slot.hadHardError() ? DISCARD_SLICE : LONGEST_SILENCE))
            break;
    }

    if (m_source.scanner.GetScannerState() == KES_STATE_READY)
        m_source.scanner.SetReady(false);
    logInfo("locking mutex data");
    logInfo("unlocking mutex data");
}

bool JobControl::imagesRemain() {
    if (m_source.scanner.GetScannerState() == KES_STATE_SCANNING)
        return true;
    // The scanner may announce its last sheet just after it has said that it stopped.
    platform::sleepFor(LATE_NOTICE_PAUSE);
    return m_source.scanner.ImagesAvailable() != 0;
}

} // namespace kestra::twain
