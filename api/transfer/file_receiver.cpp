#include "api/transfer/file_receiver.h"

#include "profile/base64.h"
#include "profile/codec.h"
#include "profile/text_reader.h"

#include <sstream>

namespace kestra::api {
namespace {

std::string withoutKeyword(const Reply& reply) {
    std::string line(reply.text);
    splitWords(line);
    return line;
}

int idOf(const Reply& reply) {
    std::string line = withoutKeyword(reply);
    return parseInt(splitWords(line));
}

} // namespace

void FileReceiver::request(Command command, std::filesystem::path directory) {
    {
        const platform::Lock lock(m_mutex);
        m_importer = std::make_unique<Importer>(std::move(directory));
    }
    m_channel.send(command);
}

void FileReceiver::onMap(const Reply& reply) {
    protocol::DataMap map;
    readRecord(withoutKeyword(reply), map);
    m_callbacks.notify(CTYPE_TRANSFER_BEGIN, static_cast<uint32_t>(parseInt(map[protocol::DATA_MAP_TOTAL_SIZE])));

    const platform::Lock lock(m_mutex);
    m_importer->setDataMap(std::move(map));
}

void FileReceiver::onBegin(const Reply& reply) {
    const int id = idOf(reply);
    const platform::Lock lock(m_mutex);
    m_importer->beginData(id);
}

void FileReceiver::onData(const Reply& reply) {
    std::string line = withoutKeyword(reply);
    const int id = parseInt(splitWords(line));
    std::istringstream chunk(line);
    std::ostringstream bytes;
    m_callbacks.notify(CTYPE_TRANSFER_DATA, static_cast<uint32_t>(base64Decode(chunk, bytes)));

    const platform::Lock lock(m_mutex);
    m_importer->addData(id, bytes.view());
}

// The receipt says that the transfer is over, not that all went well: the scanner waits for it either way.
void FileReceiver::onEnd(const Reply& reply) {
    const int id = idOf(reply);
    platform::UniqueLock lock(m_mutex);
    const auto lost = m_importer->endData(id);
    const bool finished = m_importer->isFinished();
    lock.unlock();

    if (lost)
        m_log(1, "File \"%s\" from the scanner could not be written\n", lost->c_str());
    if (finished)
        m_channel.send(Command::GetAck);
}

} // namespace kestra::api
