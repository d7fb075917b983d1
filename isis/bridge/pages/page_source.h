#pragma once

#include "isis/bridge/scan/scan_control.h"
#include "isis/bridge/tags/parameters.h"

namespace kestra::isis {

// Gets the host its next page: starts and ends scans as they are needed, takes one sheet at a time from the flow, and
// prepares that sheet's images in the order of the windows. All of it runs on the host's thread, and answers statuses.
class PageSource {
public:
    PageSource(Context& context, DocumentFlow& flow, ScanControl& control, Monitor<Parameters>& parameters)
        : m_context(context), m_flow(flow), m_control(control), m_parameters(parameters) {}

    YieldFunction* yieldProc = nullptr;

    // The sheet that is being handed out and its selected image, or null. Whenever the host gets control, it may end
    // the page.
    const DocRecord* pageDoc() const { return m_pageDoc.get(); }
    size_t pageSlot() const { return m_pageSlot; }
    ImageSlot* image() { return m_pageDoc ? &m_pageDoc->slots[m_pageSlot] : nullptr; }

    // Whether a page has come or is to be expected. It starts no scan.
    Status WaitForPaper();

    // Waits for the next sheet and selects its first image. Meanwhile the host's windows and its yield procedure run,
    // and may call the driver.
    Status NextScan();

    // Makes the selected image readable from its start.
    Status PrepareImageTransfer();

    // Releases the selected image and selects the sheet's next, or else releases the sheet.
    void endImage();

    // Releases the sheet with whatever images it still has.
    void dropSheet() { ClearDoc(m_pageDoc, m_context.log); }

    // Stops the scan and drops every sheet.
    void FlushDocs();

private:
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;

    Status checkScanEnd();
    Status takeSheet();
    Status startScan();
    Status planScan(ScanPlan& plan);
    Status waitWhileBusy(Deadline& deadline);

    Status NextDocImage();
    bool NextImage(TagModel& tags, size_t side);
    void FreeImage();
    std::optional<Bytes> preparePage(ImageSlot& slot, const TagModel& tags) const;

    Context& m_context;
    DocumentFlow& m_flow;
    ScanControl& m_control;
    Monitor<Parameters>& m_parameters;
    std::unique_ptr<DocRecord> m_pageDoc;
    size_t m_pageSlot = 0;
    uint32_t m_flushCount = 0;
};

} // namespace kestra::isis
