#include "TW_DS/triplets/transfers.h"

#include "TW_DS/log.h"
#include "TW_DS/twain/names.h"

#include <algorithm>
#include <cstring>

namespace kestra::twain {
namespace {

constexpr TW_UINT32 SMALLEST_BUFFER = 32 * 1024;
constexpr TW_UINT32 LARGEST_BUFFER = 128 * 1024 * 1024;

TwainResult checkTransfer(const SourceContext& source, TW_UINT16 message, const void* record) {
    if (message == MSG_GET && source.state.stage() < Stage::XferReady)
        return failure(TWCC_SEQERROR);
    return checkRequest(message, MSG_GET, record);
}

// An error is reported once. The slot stays marked until MSG_RESET or MSG_DISABLEDS.
TwainResult reportError(const std::optional<TransferSlot::Error>& error, TW_UINT16 otherwise) {
    if (!error)
        return failure(TWCC_OPERATIONERROR);
    switch (error->code) {
    case ERROR_NO_MEMORY:
        return failure(TWCC_LOWMEMORY);
    case CTYPE_SCANERROR_UNKNOWN:
        return failure(TWCC_OPERATIONERROR);
    case CTYPE_SCANERROR_INTERLOCK:
        return failure(TWCC_INTERLOCK);
    case CTYPE_SCANERROR_PAPERINSIDE:
    case CTYPE_SCANERROR_PAPERJAM:
        return failure(TWCC_PAPERJAM);
    case CTYPE_SCANERROR_DOUBLEFEED:
        return failure(TWCC_PAPERDOUBLEFEED);
    default:
        logWarning("Error code ", error->code, " not defined, using ", twccName(otherwise));
        return failure(otherwise);
    }
}

TwainResult noMemory() {
    logError("No memory available.");
    return failure(TWCC_LOWMEMORY);
}

// Fills in the record for the next buffer. Uncompressed rows go in strips of whole rows; anything else is a run of
// bytes under the measures of the whole image.
void describeBuffer(const HeldImage& image, bool inRows, TW_IMAGEMEMXFER& transfer) {
    const ImageProperties_t& properties = image.imageproperties;
    const auto bytesPerRow = static_cast<TW_UINT32>(properties.bytesPerLine);
    transfer.Compression = static_cast<TW_UINT16>(properties.compression);
    transfer.BytesPerRow = bytesPerRow;
    transfer.Columns = static_cast<TW_UINT32>(properties.pixelsPerLine);
    transfer.Rows = static_cast<TW_UINT32>(std::abs(int64_t{properties.lines}));
    transfer.XOffset = transfer.YOffset = 0;
    transfer.BytesWritten = static_cast<TW_UINT32>(
        std::min<size_t>(image.imagedata.size() - image.offset, TW_UINT32{transfer.Memory.Length}));
    if (inRows) {
        transfer.Rows = transfer.BytesWritten / bytesPerRow;
        transfer.YOffset = static_cast<TW_UINT32>(image.offset / bytesPerRow);
        transfer.BytesWritten = transfer.Rows * bytesPerRow;
    }

    logInfo("Compression: ", transfer.Compression);
    logInfo("BytesPerRow: ", bytesPerRow);
    logInfo("Columns: ", TW_UINT32{transfer.Columns});
    logInfo("Rows: ", TW_UINT32{transfer.Rows});
    if (inRows)
        logInfo("Bytes to be written now ", TW_UINT32{transfer.BytesWritten});
    logInfo("BytesWritten: ", TW_UINT32{transfer.BytesWritten});
}

} // namespace

TwainResult DatImagenativexfer::handle(TW_UINT16 message, void* handle) {
    if (const TwainResult checked = checkTransfer(m_source, message, handle); checked.failed())
        return checked;
    const TransferSlot::Content content = m_source.slot.content();
    if (!content)
        return failure(TWCC_NOMEDIA);
    if (m_source.valueOf(ICAP_XFERMECH) != TWSX_NATIVE)
        return failure(TWCC_SEQERROR);
    if (content.marked)
        return reportError(m_source.slot.takeError(), TWCC_OPERATIONERROR);

    m_source.state.moveTo(Stage::Xferring);
    logInfo("Using nativexfer");
    const TransferBytes& dib = content.image->imagedata;
    const TW_HANDLE block =
        makeBlock(m_source.memory, dib.size(), [&](std::span<uint8_t> bytes) { dib.copyOut(0, bytes); });
    std::memcpy(handle, &block, sizeof block);
    if (!block)
        return noMemory();
    logInfo("BytesWritten: ", dib.size());
    return {TWRC_XFERDONE};
}

TwainResult DatImagememxfer::handle(TW_UINT16 message, TW_IMAGEMEMXFER* transfer) {
    if (const TwainResult checked = checkTransfer(m_source, message, transfer); checked.failed())
        return checked;
    if (const TW_UINT32 length = transfer->Memory.Length; length < SMALLEST_BUFFER || length > LARGEST_BUFFER) {
        logError("BufSize ", length, " exceeds the limits!");
        return failure(TWCC_BADVALUE);
    }
    if (m_source.valueOf(ICAP_XFERMECH) != m_mechanism)
        return failure(TWCC_SEQERROR);
    const TransferSlot::Content content = m_source.slot.content();
    if (!content)
        return failure(TWCC_NOMEDIA);
    if (content.marked) {
        const auto error = m_source.slot.takeError();
        logInfo("Error code ", error ? static_cast<int64_t>(error->seqId) : -1, ", ", error ? error->code : 0,
                " returned");
        return reportError(error, TWCC_BUMMER);
    }
    return fillBuffer(*content.image, *transfer);
}

TwainResult DatImagememxfer::fillBuffer(HeldImage& image, TW_IMAGEMEMXFER& transfer) {
    const TW_MEMORY memory = transfer.Memory;
    const int32_t bytesPerRow = image.imageproperties.bytesPerLine;
    const bool inRows =
        m_mechanism == TWSX_MEMORY && image.imageproperties.compression == KES_IP_COMPRESSION_NONE && bytesPerRow > 0;
    if (inRows && memory.Length < static_cast<TW_UINT32>(bytesPerRow)) {
        logError("BufSize ", TW_UINT32{memory.Length}, " is less than one row");
        return failure(TWCC_BADVALUE);
    }

    m_source.state.moveTo(Stage::Xferring);
    logInfo(m_mechanism == TWSX_MEMORY ? "Using memxfer" : "Using memfilexfer");
    describeBuffer(image, inRows, transfer);

    const bool isHandle = (memory.Flags & TWMF_HANDLE) != 0;
    const LockedBlock block(m_source.memory, isHandle ? memory.TheMem : nullptr);
    uint8_t* buffer = isHandle ? block.data() : static_cast<uint8_t*>(memory.TheMem);
    if (!buffer)
        return noMemory();

    const size_t rest = image.imagedata.size() - image.offset;
    const size_t written = transfer.BytesWritten;
    image.imagedata.copyOut(image.offset, {buffer, written});
    std::memset(buffer + written, 0, memory.Length - written);
    logInfo("Offset: ", image.offset, " and size ", rest);

    if (memory.Length < rest) {
        image.offset += written;
        logInfo("Another buffer to come, written: ", image.offset);
        return success();
    }
    image.offset = 0;
    logInfo("Last buffer");
    return {TWRC_XFERDONE};
}

TwainResult DatImagefilexfer::handle(TW_UINT16 message, void* data) {
    if (m_state.stage() < Stage::XferReady)
        return failure(TWCC_SEQERROR);
    if (data)
        return failure(TWCC_BADVALUE);
    return failure(message == MSG_GET ? TWCC_SEQERROR : TWCC_BADPROTOCOL);
}

TwainResult DatSetupmemxfer::handle(TW_UINT16 message, TW_SETUPMEMXFER* setup) {
    if (const TwainResult checked = checkRequest(message, MSG_GET, setup); checked.failed())
        return checked;
    const auto preferred = std::clamp<size_t>(m_slot.imagedataBytes(), SMALLEST_BUFFER, LARGEST_BUFFER);
    *setup = {SMALLEST_BUFFER, LARGEST_BUFFER, static_cast<TW_UINT32>(preferred)};
    return success();
}

} // namespace kestra::twain
