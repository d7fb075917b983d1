#pragma once

#include "platform/worker.h"
#include "simulator/firmware/controller.h"
#include "simulator/firmware/framing.h"
#include "simulator/peripheral.h"

#include <optional>
#include <stop_token>

namespace kestra::simulator {

// Runs the controller on a thread of its own while the device is open, and lets a test come between it and the host.
//
// One lock guards everything. It is held while sending, which keeps the wire in the order of events, so it comes
// before the bus's lock. It is released while an image is made and while the host takes it.
class Firmware final : public Peripheral, public FirmwareControl {
public:
    Firmware();

    void open(HostLink& link) override;
    void close() override;
    void receive(Bytes transfer) override;

    FirmwareStatus status() const override;
    bool waitUntil(const std::function<bool(const FirmwareStatus&)>& condition) const override;
    std::vector<std::string> commands(std::string_view keyword) const override;
    bool waitForCommand(std::string_view keyword, size_t count) const override;
    void clearCommands() override;
    std::vector<SentImage> takeSentImages() override;
    void keepFilesUpTo(size_t bytes) override;
    void repeatImages(bool repeat) override;
    std::vector<File> receivedFiles() const override;

    ProfileData profile() const override;
    std::string lastProfileText() const override;
    void setProfile(const ProfileData& profile) override;
    void setDefaultProfile(const ProfileData& profile) override;
    void setStoredProfiles(const std::vector<ProfileData>& profiles) override;
    void setSchema(int32_t schema) override;

    void setPageSize(std::optional<PixelSize> size) override;
    void setSheetTime(std::chrono::microseconds time) override;
    void setIccProfile(uint32_t side, std::vector<uint8_t> profile) override;
    void setLogFiles(std::vector<File> files) override;

    void loadPaper(size_t copies, const Sheet& sheet) override;
    void removePaper() override;
    void setNextFeederLoaded(bool loaded) override;
    bool startAtDevice() override;
    void raiseFault(const Fault& fault) override;
    void clearError() override;
    void finishEdit(std::string_view result) override;
    void cancelEdit(uint32_t code) override;

    void stepSheets(size_t sheets) override;
    void stepImages(size_t images) override;
    void runFreely() override;

    void answer(std::string_view keyword, std::string_view reply, size_t times) override;
    void withhold(std::string_view keyword, size_t times) override;
    void releaseWithheld() override;
    void behave() override;
    void sendText(std::string_view text) override;
    void sendImage(const ImageInfo_t& info, Bytes file) override;

private:
    using Lock = std::unique_lock<std::mutex>;

    struct Rule {
        std::string keyword;
        std::optional<std::string> reply; // nothing withholds the command
        size_t times;
    };

    // Lets everything pass until the first grant.
    class Gate {
    public:
        bool isOpen() const { return m_grants != 0U; }
        void grant(size_t count) { m_grants = m_grants.value_or(0) + count; }
        void pass() {
            if (m_grants > 0U)
                --*m_grants;
        }

    private:
        std::optional<size_t> m_grants;
    };

    // Takes the lock for a change, of which it tells everyone who waits.
    [[nodiscard]] Lock change();

    void run(const std::stop_token& stop);

    // These are called with the lock held.
    void handleCommands();
    void handle(const std::string& command);
    bool mayPickSheet() const;
    bool maySendImage() const;
    void pickSheet(Lock& lock, const std::stop_token& stop);
    void sendNextImage(Lock& lock, const std::stop_token& stop);
    void send(std::vector<uint8_t> object);
    FirmwareStatus currentStatus() const;
    void addRule(Rule rule);

    mutable std::mutex m_mutex;
    mutable std::condition_variable_any m_changed;

    HostLink* m_link = nullptr;
    Controller m_controller;
    CommandReader m_reader;
    std::deque<std::string> m_inbox;

    std::vector<Rule> m_rules;
    std::vector<std::string> m_withheld;
    Gate m_sheetGate;
    Gate m_imageGate;
    std::chrono::microseconds m_sheetTime{0};

    std::vector<std::string> m_commands;
    std::vector<SentImage> m_sentImages;
    uint64_t m_imagesSent = 0;
    size_t m_keptFileSize = 1 << 20;
    bool m_repeatImages = false;
    ImageRepeater m_repeater; // the firmware's thread's, as is its clearing while the device is open

    std::optional<std::stop_source> m_stop; // for the worker below
    std::optional<platform::Worker> m_worker;
};

} // namespace kestra::simulator
