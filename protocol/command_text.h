// What both ends know about the texts on the wire. docs/protocol.md has the vocabulary.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kestra::protocol {

// The first word of a command or a reply.
constexpr std::string_view keywordOf(std::string_view text) {
    return text.substr(0, text.find(' '));
}

// Opens a file transfer in either direction: three entries about the whole, then the name of each file under its id.
using DataMap = std::map<int, std::string>;

constexpr int DATA_MAP_MODE = 0;
constexpr int DATA_MAP_FOLDER = 1; // relative to the receiver's target folder
constexpr int DATA_MAP_TOTAL_SIZE = 2;
constexpr int DATA_MAP_FIRST_FILE = 3;

} // namespace kestra::protocol
