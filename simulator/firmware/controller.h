#pragma once

#include "simulator/firmware/file_transfer.h"
#include "simulator/firmware/paper_path.h"

namespace kestra::simulator {

// The whole of the scanner's state, and what each command does to it. It has no thread and no lock.
class Controller {
public:
    explicit Controller(Say say);

    void execute(std::string_view command);

    // The host has gone, with or without taking leave.
    void endSession();

    bool startAtDevice();
    void finishEdit(std::string_view result);
    void cancelEdit(uint32_t code);
    void setIccProfile(uint32_t side, std::vector<uint8_t> profile);
    FirmwareStatus status() const;

    ProfileBank profiles;
    Equipment equipment;
    PaperPath paperPath;
    int32_t schema = CURRENT_SCHEMA_VERSION;
    std::string lastProfileText;
    std::vector<File> logFiles;
    std::vector<File> receivedFiles;

private:
    // A command's answer: its "_ack" with a payload or without, its "_nack" with a code, or none for now.
    struct Answer {
        std::optional<uint32_t> code = ERR_NOERROR;
        std::string payload;
    };
    using Arguments = const std::string&;
    struct Command;

    static const Command* find(std::string_view keyword);
    uint32_t refusal(unsigned needs) const;
    void reply(std::string_view keyword, const Answer& answer) const;

    Answer connect(std::string arguments);
    Answer switchFeeder(bool right);
    Answer profileAnswer(const ProfileData& profile) const;
    Answer setCounter(std::string arguments);
    Answer selectProfile(Arguments quotedName);
    Answer configure(Arguments text);
    void sendLogs(size_t count) const;
    void storeFile(File file);
    void reportIccProfile(uint32_t side) const;

    Say m_say;
    int32_t m_clientSchema = 0;
    bool m_editing = false;
    FileReceiver m_receiver;
};

} // namespace kestra::simulator
