/*
 * Carries files over the command channel as text messages, and rebuilds them from such messages.
 * The two directions share only the format: a record from numbers to file names, then numbered
 * base64 pieces. A receiver needs expect() first, as it forgets everything earlier, then begin(),
 * append() and end() for each number.
 */
#include "simulator/firmware/file_transfer.h"

#include "profile/base64.h"
#include "profile/codec.h"
#include "profile/text_reader.h"
#include "profile/text_writer.h"

#include <sstream>

namespace kestra::simulator {

std::vector<std::string> transferMessages(std::span<const File> files) {
    protocol::DataMap dataMap{{protocol::DATA_MAP_MODE, "w"}, {protocol::DATA_MAP_FOLDER, ""}};
    std::vector<std::string> messages;
    size_t totalSize = 0;
    for (int id = protocol::DATA_MAP_FIRST_FILE; const File& file : files) {
        dataMap[id] = file.name;
        totalSize += file.content.size();

        const std::string number = toString(id++);
        messages.push_back("data_begin " + number);
        // An empty file yields no "data" message, only its begin and end.
        for (std::istringstream content(file.content); content.peek() != EOF;) {
            std::ostringstream chunk;
            base64Encode(content, chunk);
            messages.push_back("data " + number + " " + chunk.str());
        }
        messages.push_back("data_end " + number);
    }
    dataMap[protocol::DATA_MAP_TOTAL_SIZE] = std::to_string(totalSize);
    // The total is known only after the loop, yet the map must reach the host first.
    messages.insert(messages.begin(), "data_map " + writeRecord(dataMap));
    return messages;
}

void FileReceiver::expect(std::string_view dataMap) {
    *this = {};
    readRecord(dataMap, m_names);
}

void FileReceiver::begin(std::string_view id) {
    m_openFiles[parseInt(id)].clear();
}

void FileReceiver::append(std::string idAndChunk) {
    std::string& content = m_openFiles.at(parseInt(splitWords(idAndChunk)));
    std::istringstream chunk(idAndChunk);
    std::ostringstream bytes;
    base64Decode(chunk, bytes);
    content += bytes.view();
}

// A number without a name throws before the content is moved out.
File FileReceiver::end(std::string_view id) {
    const int number = parseInt(id);
    File file{m_names.at(number), std::move(m_openFiles.at(number))};
    m_openFiles.erase(number);
    return file;
}

} // namespace kestra::simulator
