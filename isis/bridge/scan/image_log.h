#pragma once

#include "isis/bridge/bridge_log.h"

#include <optional>

namespace kestra::isis {

struct ScannedImage;

// Writes the headers of arriving images to the log: what belongs to a sheet or a side only with its first image.
class ImageLog {
public:
    explicit ImageLog(const BridgeLog& log) : m_log(log) {}

    void write(const ScannedImage& image);

private:
    const BridgeLog& m_log;
    std::optional<uint64_t> m_lastSeqId;
    std::optional<uint32_t> m_lastSide;
};

} // namespace kestra::isis
