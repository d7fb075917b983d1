/*
 * Converts between the wire's data objects and what they carry: commands coming in, texts and
 * images going out. CommandReader gathers transfers until the length in the header is reached, and
 * only then checks and unpacks the object. The two framing functions are independent of it and
 * keep no state.
 */
#include "simulator/firmware/framing.h"

#include <algorithm>
#include <utility>

namespace kestra::simulator {

using namespace protocol;

namespace {

constexpr uint32_t HEADER_SIZE = sizeof(DataObject);

bool beginsObject(Bytes bytes) {
    // A header split over two transfers is not recognised, so the first transfer of an object must
    // hold all of it.
    if (bytes.size() < HEADER_SIZE)
        return false;
    const auto header = load<DataObject>(bytes, 0);
    return header.hasMagic() && header.hasValidLength();
}

} // namespace

std::optional<std::string> CommandReader::add(Bytes transfer) {
    if (beginsObject(transfer))
        m_object.clear();
    else if (m_object.empty())
        return std::nullopt;
    m_object.insert(m_object.end(), transfer.begin(), transfer.end());

    const auto header = load<DataObject>(m_object, 0);
    if (m_object.size() < header.kesLEN)
        return std::nullopt;

    // The buffer is emptied before the checks, so a damaged object cannot leak into the next one.
    // Bytes beyond kesLEN go with it.
    const std::vector<uint8_t> object = std::exchange(m_object, {});
    if (!hasValidCrc(Bytes(object).first(header.kesLEN)) || !hasType(header.type, TYPE_TEXT) ||
        !fitsInside(header.payloadOffset, header.payloadLength, header.kesLEN))
        return std::nullopt;
    const Bytes payload = Bytes(object).subspan(header.payloadOffset, header.payloadLength);
    // The text ends at the first zero byte, or with the payload if there is none.
    return std::string(payload.begin(), std::ranges::find(payload, 0));
}

std::vector<uint8_t> frameText(std::string_view text) {
    const platform::SharedBuffer object = makeTextObject(text);
    return {object.data(), object.data() + object.size()};
}

std::vector<uint8_t> frameImage(const ImageInfo_t& info, std::vector<uint8_t> file) {
    const uint32_t imageOffset = info.imageOffset;
    // With an imageOffset of 100 and a length of 200, at most 100 bytes are copied, so the block
    // never overwrites the file.
    const auto blockSize = std::min<size_t>({sizeof info, uint32_t{info.length}, imageOffset});
    const auto payloadLength = static_cast<uint32_t>(imageOffset + file.size());

    // The host takes an object apart only if more than the CRC follows the block, even when there is no file.
    const uint32_t length = roundUp(HEADER_SIZE + payloadLength + 2 * uint32_t{sizeof(uint32_t)}, BLOCK_SIZE);

    std::vector<uint8_t> object = std::move(file);
    // Reserving the final length first means that the insert and the resize cannot reallocate
    // again.
    object.reserve(length);
    object.insert(object.begin(), HEADER_SIZE + imageOffset, 0);
    object.resize(length);
    store(object, 0, DataObject{MAGIC, length, 0, TYPE_IMAGE, payloadLength, HEADER_SIZE});
    std::memcpy(&object[HEADER_SIZE], &info, blockSize);
    seal(object);
    return object;
}

} // namespace kestra::simulator
