#include "transport/incoming_object.h"

#include <kestra/api.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kestra::transport {
namespace {

using platform::SharedBuffer;
using protocol::DataObject;

// The words of an information block that say where it ends and where the image begins.
constexpr uint32_t BLOCK_HEADER_SIZE = offsetof(ImageInfo_t, imageproperties);

// Copies what belongs into a buffer that mirrors the object from `bufferStart` on. This is the one copy of every image
// out of the reads, and std::ranges::copy is a loop of single bytes here.
void copyOverlap(Bytes bytes, size_t bytesStart, const SharedBuffer& buffer, size_t bufferStart) {
    const size_t from = std::max(bytesStart, bufferStart);
    const size_t to = std::min(bytesStart + bytes.size(), bufferStart + buffer.size());
    if (from < to)
        std::memcpy(buffer.data() + (from - bufferStart), &bytes[from - bytesStart], to - from);
}

} // namespace

DataObject headerOf(Bytes start) {
    DataObject header{};
    std::ranges::copy(start.first(std::min(start.size(), sizeof header)), reinterpret_cast<uint8_t*>(&header));
    return header;
}

uint32_t checkHeader(const DataObject& header) {
    if (!header.hasMagic())
        return ERR_DO_WRONG_KESSID;
    return header.hasValidLength() ? ERR_NOERROR : ERR_DO_WRONG_KESLEN;
}

std::optional<IncomingObject> IncomingObject::begin(Bytes start) {
    return create(start, false);
}

std::optional<IncomingObject> IncomingObject::whole(Bytes object) {
    auto incoming = create(object, true);
    if (incoming)
        incoming->append(object);
    return incoming;
}

std::optional<IncomingObject> IncomingObject::create(Bytes start, bool alwaysSplit) {
    IncomingObject object;
    const DataObject& header = object.m_header = headerOf(start);
    if (!fitsInside(header.payloadOffset, header.payloadLength, header.kesLEN))
        return std::nullopt;

    if (protocol::hasType(header.type, protocol::TYPE_IMAGE)) {
        const size_t known = std::min<size_t>(start.size(), header.kesLEN);
        if (!fitsInside(header.payloadOffset, BLOCK_HEADER_SIZE, known))
            return std::nullopt;
        const Bytes block = start.subspan(header.payloadOffset);
        const auto blockLength = load<uint32_t>(block, offsetof(ImageInfo_t, length));
        const auto imageOffset = load<uint32_t>(block, offsetof(ImageInfo_t, imageOffset));
        if (blockLength < BLOCK_HEADER_SIZE ||
            !fitsInside(header.payloadOffset, std::max(blockLength, imageOffset), header.kesLEN))
            return std::nullopt;

        // The first word of the image, or the CRC of an object without one, must be in the first transfer.
        if (alwaysSplit || fitsInside(imageOffset, sizeof(uint32_t), block.size())) {
            object.m_imageOffset = imageOffset;
            object.m_info = SharedBuffer(blockLength);
            object.m_data = SharedBuffer(header.kesLEN - header.payloadOffset - imageOffset);
            return object;
        }
    }
    object.m_data = SharedBuffer(header.kesLEN);
    return object;
}

void IncomingObject::append(Bytes bytes) {
    bytes = bytes.first(std::min<size_t>(bytes.size(), missing()));
    copyOverlap(bytes, m_position, m_info, m_header.payloadOffset);
    copyOverlap(bytes, m_position, m_data, m_header.payloadOffset + m_imageOffset);
    m_position += static_cast<uint32_t>(bytes.size());
}

Received IncomingObject::finish() && {
    const uint32_t count = m_header.payloadLength - std::min(m_imageOffset, m_header.payloadLength);
    return {std::move(m_info), std::move(m_data), count, m_header.type};
}

Received IncomingObject::abandon(uint32_t error) && {
    const uint32_t stored = m_position - std::min(m_header.payloadOffset + m_imageOffset, m_position);
    return {.data = std::move(m_data), .count = stored, .error = error};
}

} // namespace kestra::transport
