#include "api/transfer/file_sender.h"

#include "api/scope_exit.h"
#include "platform/worker.h"
#include "profile/assertion.h"
#include "profile/base64.h"
#include "profile/codec.h"
#include "profile/text_writer.h"
#include "protocol/command_text.h"

#include <fstream>
#include <sstream>

namespace kestra::api {
namespace {

namespace fs = std::filesystem;

// Every other failure is the file's.
struct TransferFailure : std::runtime_error {
    TransferFailure(uint32_t code, const char* text) : std::runtime_error(text), result(code) {}

    uint32_t result;
};

} // namespace

uint32_t FileSender::send(const fs::path& file, const ScannerFile& target) try {
    if (m_busy.exchange(true))
        throw TransferFailure(ERR_SEQUENCE_ERROR, "another transfer is running");
    const ScopeExit release([&] { m_busy = false; });

    PrepareFileTransfer(file, target);
    SendFileSet(file, target);
    return ERR_NOERROR;
} catch (const std::runtime_error& error) {
    m_log(1, "File transfer stopped: %s\n", error.what());
    const auto* failure = dynamic_cast<const TransferFailure*>(&error);
    return failure ? failure->result : uint32_t{ERR_ARGUMENT};
}

void FileSender::PrepareFileTransfer(const fs::path& file, const ScannerFile& target) {
    assertThat(fs::is_regular_file(file), "std::filesystem::is_regular_file(path)");
    assertThat(file.extension() == fs::path(target.name).extension(), "path.extension() == newPath.extension()");
    sendMessage(target.setCommand);
}

void FileSender::SendFileSet(const fs::path& file, const ScannerFile& target) {
    const auto total = static_cast<int32_t>(fs::file_size(file));
    const protocol::DataMap map = {
        {protocol::DATA_MAP_MODE, "w"},
        {protocol::DATA_MAP_FOLDER, ""},
        {protocol::DATA_MAP_TOTAL_SIZE, toString(total)},
        {protocol::DATA_MAP_FIRST_FILE, std::string(target.name)},
    };
    sendPaced(Command::DataMap, writeRecord(map));

    if (!m_callbacks.isUiControlActive())
        throw TransferFailure(ERR_SEQUENCE_ERROR, "assertion \"cb_ControlData == lpfn_uicontrolcb\" failed");
    m_callbacks.notify(CTYPE_TRANSFER_BEGIN, static_cast<uint32_t>(total));
    SendFileData(file, protocol::DATA_MAP_FIRST_FILE);
}

// The end shows only when a read fails, so a file that fills its last chunk is followed by an empty one.
void FileSender::SendFileData(const fs::path& file, int id) {
    std::ifstream stream(file, std::ios::binary);
    assertThat(stream.is_open(), "is");
    sendPaced(Command::DataBegin, toString(id));
    while (stream) {
        std::ostringstream chunk;
        const int count = base64Encode(stream, chunk);
        assertThat(!stream.bad(), "!is.bad()");
        sendPaced(Command::Data, toString(id) + " " + chunk.str());
        m_callbacks.notify(CTYPE_TRANSFER_DATA, static_cast<uint32_t>(count));
    }
    sendPaced(Command::DataEnd, toString(id));
}

void FileSender::sendMessage(Command command, std::string_view arguments) {
    if (const uint32_t failure = m_channel.send(command, arguments))
        throw TransferFailure(failure, "a message did not reach the scanner");
}

void FileSender::sendPaced(Command command, std::string_view arguments) {
    sendMessage(command, arguments);
    platform::sleepFor(m_timing.transferPause);
}

} // namespace kestra::api
