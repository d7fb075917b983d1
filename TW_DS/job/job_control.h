#pragma once

#include "TW_DS/source_context.h"

namespace kestra::twain {

// The sequences of commands that prepare, start and stop a scan, with the stages that go with them. They belong to the
// thread that has the turn.
class JobControl {
public:
    explicit JobControl(const SourceContext& source) : m_source(source) {}

    // In Stage::DsOpen. While the scanner shows an error, this waits for the operator to clear it.
    TwainResult sendProfileToScanner();

    // From Stage::DsOpen to DsConfig: the profile, the number of sheets, and a hold on the delivery of images.
    TwainResult prepareScanner();

    // From Stage::DsOpen or DsConfig to DsEnabled.
    TwainResult startScan();

    // From Stage::XferReady to DsEnabled, giving up the rest of the batch.
    void cancelTransfers();

    // From any enabled stage to DsConfig. Nothing of the job reaches the application afterwards.
    void stopScan();

    // For MSG_ENDXFER: the images that the application may still expect, or -1 for any number.
    TW_INT16 takePendingCount();

private:
    uint32_t inferNumberOfSheets();
    TwainResult startUnprepared();
    TwainResult startPrepared();
    uint32_t startScanner();
    bool awaitReady();
    bool releaseImages();
    void discardRemainingImages();
    bool imagesRemain();

    const SourceContext& m_source;
    TW_INT16 m_pendingCount = 0;
};

} // namespace kestra::twain
