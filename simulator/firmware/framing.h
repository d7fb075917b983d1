// The scanner's end of the data objects.
#pragma once

#include "protocol/data_object.h"

#include <kestra/api.h>

#include <optional>
#include <string>
#include <vector>

namespace kestra::simulator {

// Puts the host's commands together from its transfers. An object that is damaged or cut short is dropped.
class CommandReader {
public:
    // The command that this transfer completes.
    std::optional<std::string> add(Bytes transfer);

private:
    std::vector<uint8_t> m_object;
};

std::vector<uint8_t> frameText(std::string_view text);

// With this much spare capacity, frameImage builds the object where the file lies.
constexpr size_t IMAGE_FRAME_ROOM = sizeof(ImageInfo_t) + 2 * protocol::BLOCK_SIZE;

// The first `info.length` bytes of the block, and the file at `info.imageOffset`.
std::vector<uint8_t> frameImage(const ImageInfo_t& info, std::vector<uint8_t> file);

} // namespace kestra::simulator
