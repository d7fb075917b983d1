#include "isis/bridge/pages/page_messages.h"

#include <utility>

namespace kestra::isis {
namespace {

// The count of bytes is answered as a 16-bit status.
constexpr size_t MAX_DATA_SIZE = 0x7FF0;

// Values of the setting BlankPageMode: what a window without an image answers. Any other makes it an error of its own.
constexpr int32_t BLANK_PAGE_SKIP = 0;
constexpr int32_t BLANK_PAGE_ENDS_BATCH = 2;

// Values of the setting AutoForward_BarData. With a lower one the codes are signalled after the data, without tags.
constexpr int32_t BARDATA_AFTER_DATA = 1;
constexpr int32_t BARDATA_WITH_FORWARD = 2;

} // namespace

Status PageMessages::stack(uint32_t& answer) {
    const bool scansForIt = m_context.settings.feederDazurada > 0;
    Status status;
    if (!m_source.pageDoc())
        status = scansForIt ? m_source.NextScan() : m_source.WaitForPaper();

    answer = !status ? STACK_LOADED : status == Status::error(ISIS_NO_PAGE) ? STACK_EMPTY : STACK_ERROR;
    return answer == STACK_EMPTY && !scansForIt ? Status() : status;
}

Status PageMessages::startPage() {
    while (true) {
        if (const Status status = m_source.pageDoc() ? Status() : m_source.NextScan())
            return status;

        const Status status = m_source.PrepareImageTransfer();
        m_pageInProgress = !status;
        if (status != Status::error(ISIS_EMPTY_WINDOW))
            return status;
        if (const Status refusal = skipEmptyWindow())
            return refusal;
    }
}

// Answers 0 when the host need not hear of it.
Status PageMessages::skipEmptyWindow() {
    if (const auto parameters = m_parameters.lock();
        parameters->tags(TAG_DETECTJOBSEP) == JOBSEP_DELETE && m_source.pageDoc()->patchCode) {
        m_source.dropSheet();
        parameters->tags(TAG_WINDOW) = 1;
        return Status::error(ISIS_BATCH_SEPARATOR);
    }

    const int32_t mode = m_context.settings.blankPageMode;
    if (mode != BLANK_PAGE_SKIP)
        return Status::error(mode == BLANK_PAGE_ENDS_BATCH ? ISIS_NO_PAGE : ISIS_EMPTY_WINDOW);
    m_source.endImage();
    return Status();
}

Status PageMessages::data(size_t size, uint8_t* buffer) {
    if (size == 0)
        return Status();
    if (!buffer)
        return m_chain.answer(Status::error(ISIS_BAD_PARAMETER));

    ImageSlot* image = m_source.image();
    if (!image || !image->page) {
        m_pageInProgress = false;
        return m_chain.answer(Status::error(ISIS_NO_PAGE));
    }

    const Bytes rest = image->page->subspan(image->transferred);
    if (rest.empty()) {
        const int32_t window = m_parameters.lock()->tags(TAG_WINDOW);
        const int32_t barData = m_context.settings.autoForwardBarData;
        if ((window == 0 || window == 1) && barData < BARDATA_WITH_FORWARD)
            ForwardBarData(barData == BARDATA_AFTER_DATA);
        m_pageInProgress = false;
        return m_chain.answer(Status::error(ISIS_END_OF_ZONE));
    }

    size = std::min({size, rest.size(), MAX_DATA_SIZE});
    std::memcpy(buffer, rest.data(), size);
    image->transferred += size;
    const Status passed = m_chain.passData(size, buffer);
    return passed.failed() ? passed : Status::value(static_cast<int32_t>(size));
}

void PageMessages::forward() {
    const NextDriverEntry target = m_chain.forwardTarget();
    if (!target.handle)
        return;

    Announcements announcements;
    bool withCodes = m_source.image() && m_source.image()->file;
    {
        const auto parameters = m_parameters.lock();
        announcements = announcePage(parameters->tags, m_source.pageDoc(), m_source.pageSlot());
        withCodes &= reportsCodes(parameters->tags);
    }
    send(target, announcements);
    if (withCodes && m_context.settings.autoForwardBarData == BARDATA_WITH_FORWARD)
        ForwardBarData(true);
}

// One code at a time, since a driver that is only signalled asks for the tags itself.
void PageMessages::ForwardBarData(bool withTags) {
    const NextDriverEntry target = m_chain.forwardTarget();
    for (size_t index = 0; index < BARCODE_COUNT && target.handle; ++index) {
        Announcements announcements;
        if (const auto parameters = m_parameters.lock(); selectBarcode(parameters->tags, index))
            announcements = announceBarcode(parameters->tags, withTags);
        send(target, announcements);
    }
}

void PageMessages::send(const NextDriverEntry& target, const Announcements& announcements) {
    for (const Announcement& announcement : announcements)
        m_chain.ForwardToNextDriver(target, announcement.message, announcement.tag, announcement.p2());
}

void PageMessages::end(uint16_t message) {
    if (std::exchange(m_pageInProgress, false)) {
        m_source.FlushDocs();
        m_context.log("-- PREMATURE EZONE-MESSAGE --> ABORTED --");
    } else if (message == PIX_DRV_ESTACK) {
        m_source.endImage();
    }
}

} // namespace kestra::isis
