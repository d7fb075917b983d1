// Plays the ISIS host: loads the driver's shell and talks to it through PixMain alone.
#pragma once

#include "isis/common/isis.h"
#include "platform/ini_file.h"
#include "platform/module.h"
#include "tests/support/sandbox.h"

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kestra::test {

// The driver INI file of a Sandbox, in which a test may put settings before the driver reads them.
platform::IniFile driverIni();

// Sets a key of the driver's section.
void setDriverSetting(std::string_view key, std::string_view value);

// Switches the driver's log on, before its first message; and returns all that it has logged.
void enableDriverLog(int level = 1);
std::string driverLog();

// Minus the error number of a status's word, whether the shell's or the bridge's. Any other word as it is.
int outcomeOf(int32_t status);

// Room for an out-value, with guard bytes behind it and no zero in it.
class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t size);

    isis::Param address() { return isis::toParam(m_bytes.data()); }

    // These throw when the driver has written past the end, and `text` also when it has not terminated one.
    std::span<const uint8_t> bytes() const;
    std::string text() const;

private:
    std::vector<uint8_t> m_bytes;
};

// The driver behind ours in the chain. It records what it is sent.
class RecordingDriver {
public:
    struct Call {
        uint32_t message = 0;
        isis::Param p1 = 0;
        isis::Param p2 = 0;
        int32_t number = 0; // what a tag is set to; of a rational, the quotient
        std::string text;   // what a tag is set to, or the bytes of PIX_DRV_DATA

        isis::Tag tag() const { return isis::lowHalf(p1); }
    };

    RecordingDriver() = default;
    RecordingDriver(const RecordingDriver&) = delete;
    RecordingDriver& operator=(const RecordingDriver&) = delete;

    const isis::NextDriverEntry& descriptor() const { return m_descriptor; }

    // The calls since the last time.
    std::vector<Call> take() { return std::exchange(m_calls, {}); }

    // Decides the result of each call, the word of a status. Without it every call succeeds.
    std::function<int32_t(const Call&)> answer;

private:
    static isis::DriverFunction receive;

    isis::NextDriverEntry m_descriptor{receive, 0, reinterpret_cast<isis::NextDriverEntry*>(this), 0};
    std::vector<Call> m_calls;
};

// The host's own store for PIX_TAG_SAVE_FILEEX and PIX_TAG_RESTORE_FILEEX. As in an INI file, a value that is read has
// lost the blanks and then one pair of quotes around it.
struct SettingsStore {
    std::map<std::string, std::map<std::string, std::string>> sections;

    // Decides the result of writing a key; a negative one keeps it from being stored.
    std::function<int16_t(const std::string& key)> answer;
};

struct IsisPage {
    int outcome = 0; // minus an error number when there is no page, or not a whole one
    int32_t window = 0;
    int32_t sheet = 0; // TAG_LASTPAGE_ID
    std::vector<uint8_t> data;
    std::vector<RecordingDriver::Call> forwarded; // during PIX_DRV_FORWARD, when a next driver is attached

    // What PIX_DRV_FORWARD has last set a tag to.
    std::optional<int32_t> number(isis::Tag tag) const;
    std::optional<std::string> text(isis::Tag tag) const;
};

struct IsisBatch {
    std::vector<IsisPage> pages;
    int ending = 0; // -ISIS_NO_PAGE when all went well
};

template <class Value>
struct Answer {
    int outcome = 0;
    Value value{};
};

// Functions that return an `int` return outcomeOf the status. Those that return a value throw when the driver refuses.
// Have only one host at a time.
class IsisHost {
public:
    // Only loads the shell.
    explicit IsisHost(const std::filesystem::path& shell = binaryFolder() / "KesUsb3.pxn");

    // Ends the uses that are still open, and frees the shell.
    ~IsisHost();
    IsisHost(const IsisHost&) = delete;
    IsisHost& operator=(const IsisHost&) = delete;

    // Answers the word of a status, as a host sees it.
    int32_t send(uint32_t message, isis::Param p1 = 0, isis::Param p2 = 0);
    int call(uint32_t message, isis::Param p1 = 0, isis::Param p2 = 0) { return outcomeOf(send(message, p1, p2)); }

    // Sends a message whose `p2` is a guarded out-value.
    template <class Value>
    Answer<Value> ask(uint32_t message, isis::Param p1 = 0) {
        GuardedBuffer buffer(sizeof(Value));
        Answer<Value> answer{call(message, p1, buffer.address())};
        const auto bytes = buffer.bytes();
        if (answer.outcome == 0)
            std::memcpy(&answer.value, bytes.data(), bytes.size());
        return answer;
    }
    Answer<std::string> askText(uint32_t message, isis::Param p1, size_t bufferSize);

    // ---- The driver's life ----

    // Begins a use and connects: PIX_DRV_LOADED, PIX_DRV_NDRIVER the first time, and PIX_DRV_SDRIVER.
    int open();

    // Ends a use: PIX_DRV_EDRIVER.
    int close();

    // Frees the shell without a word to it, as a careless host does.
    void unload();

    // The descriptor whose handle goes with every message.
    isis::NextDriverEntry& descriptor() { return m_descriptor; }

    // Puts the recording driver behind ours, at the current level. Only after PIX_DRV_LOADED.
    RecordingDriver& attachNextDriver();

    // Has the driver call this while it waits for a page. A negative answer aborts.
    void setYield(std::function<int16_t()> yield);

    std::string errorText(int32_t status);

    // ---- Tags ----

    int32_t get(isis::Tag tag);
    int32_t getDefault(isis::Tag tag);
    std::string getText(isis::Tag tag);
    int set(isis::Tag tag, int32_t value);
    int set(isis::Tag tag, const std::string& text);
    int setRational(isis::Tag tag, uint32_t numerator, uint32_t denominator = 1);

    // Sets the tags in this order, and throws when one is refused.
    void setAll(std::initializer_list<std::pair<isis::Tag, int32_t>> values);

    // One choice, or with a QUALIFIER_ a bound of them; and all of a list.
    int32_t choice(isis::Tag tag, uint16_t item);
    std::vector<int32_t> choices(isis::Tag tag);
    std::vector<std::string> textChoices(isis::Tag tag);

    // ---- Saved settings. A null section or file stands for the driver's default. ----

    int saveFile(const char* section, const char* file);
    int restoreFile(const char* section, const char* file);
    int save(SettingsStore& store);
    int restore(SettingsStore& store);

    // ---- Pages ----

    // PIX_DRV_SPAGE, PIX_DRV_DATA in requests of this size until the end, PIX_DRV_FORWARD and PIX_DRV_ESTACK.
    IsisPage readPage(uint16_t requestSize = 0x7FF0);

    // Reads pages for as long as PIX_DRV_STACK promises one, and tells what ended that. Without TAG_SCANAHEAD, the
    // driver ends the batch after each sheet.
    int scanPages(const std::function<void(IsisPage&&)>& onPage);
    IsisBatch scanBatch();

private:
    int readData(std::vector<uint8_t>& data, uint16_t requestSize);

    platform::Module m_shell;
    isis::NextDriverEntry m_descriptor;
    void* m_instanceBlock = nullptr;
    int m_uses = 0;
    RecordingDriver m_next;
};

} // namespace kestra::test
