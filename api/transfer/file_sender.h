#pragma once

#include "api/callbacks.h"
#include "api/commands/channel.h"

#include <atomic>
#include <filesystem>

namespace kestra::api {

// One of the scanner's own files that the host may replace.
struct ScannerFile {
    Command setCommand;
    std::string_view name; // the host's file must have the same extension
};

constexpr ScannerFile ICC_FRONT{Command::SetIccProfile, "icc_front.icm"};
constexpr ScannerFile ICC_BACK{Command::SetIccProfile, "icc_back.icm"};
constexpr ScannerFile CURVES_FRONT{Command::SetCamCurves, "lut_front.csv"};
constexpr ScannerFile CURVES_BACK{Command::SetCamCurves, "lut_back.csv"};

// Sends files to the scanner on the caller's thread, one at a time and without waiting for any answer.
class FileSender {
public:
    FileSender(const CallbackLog& log, Callbacks& callbacks, Channel& channel, const Timing& timing)
        : m_log(log), m_callbacks(callbacks), m_channel(channel), m_timing(timing) {}

    // Stops at the first failure, so that the scanner never sees the end of a file that it has not got whole. Gives
    // ERR_ARGUMENT for a file that will not do; ERR_SEQUENCE_ERROR during another transfer or while the settings
    // library's callbacks are not the active ones; and the channel's result for a message that could not be sent.
    uint32_t send(const std::filesystem::path& file, const ScannerFile& target);

private:
    void PrepareFileTransfer(const std::filesystem::path& file, const ScannerFile& target);
    void SendFileSet(const std::filesystem::path& file, const ScannerFile& target);
    void SendFileData(const std::filesystem::path& file, int id);
    void sendMessage(Command command, std::string_view arguments = {});
    void sendPaced(Command command, std::string_view arguments);

    const CallbackLog& m_log;
    Callbacks& m_callbacks;
    Channel& m_channel;
    const Timing& m_timing;
    std::atomic<bool> m_busy = false;
};

} // namespace kestra::api
