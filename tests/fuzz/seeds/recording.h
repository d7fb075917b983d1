// What the simulated scanner sends in a few sessions, of which the fuzz targets' seeds are made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestra::fuzz {

struct Recording {
    std::string name;
    std::vector<std::vector<uint8_t>> objects; // framed as on the wire, in the order of sending
};

// Each session is short, but its texts and images are as long as real ones get: profiles with long names and texts,
// a log transfer, whole pages, and a colour profile that fills several JPEG segments.
std::vector<Recording> recordSessions();

} // namespace kestra::fuzz
