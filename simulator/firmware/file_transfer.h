// Files over the command channel: "data_map", then "data_begin", "data" and "data_end" for each file.
#pragma once

#include "protocol/command_text.h"
#include "simulator/firmware_control.h"

#include <map>
#include <span>

namespace kestra::simulator {

// The messages that carry files to the host.
std::vector<std::string> transferMessages(std::span<const File> files);

// Takes the arguments of the host's messages. One that is malformed or out of place throws.
class FileReceiver {
public:
    void expect(std::string_view dataMap);
    void begin(std::string_view id);
    void append(std::string idAndChunk);
    File end(std::string_view id);

private:
    protocol::DataMap m_names;
    std::map<int, std::string> m_openFiles;
};

} // namespace kestra::simulator
