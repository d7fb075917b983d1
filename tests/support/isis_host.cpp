/*
 * Drives an ISIS driver through its single entry point as an application would, and plays the
 * driver next in the chain. Questions and settings become messages, and outcomeOf() reduces a
 * status to 0, a count or a negative error number. open() comes before scanning, and
 * attachNextDriver() before readPage() if the forwarded calls matter. readPage() collects a page's
 * data and what the driver passes on for it. Texts and page data are received in guarded buffers,
 * so that writing too far is noticed.
 */
#include "tests/support/isis_host.h"

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/text.h"

#include <algorithm>
#include <stdexcept>

namespace kestra::test {

using namespace isis;

namespace {

constexpr const char* DRIVER_NAME = "KesUsb3";
constexpr const char* LOG_FILE = "C:\\scratch\\isis.log";
constexpr size_t GUARD_SIZE = 16;
// Fills the content as well as the guard, so a text that the driver leaves unterminated is not
// ended by a stray zero.
constexpr uint8_t FILLER = 0xA5;

// The yield procedure gets no context.
std::function<int16_t()> currentYield;

int16_t KESTRA_ISIS_CALL yieldProcedure() {
    return currentYield ? currentYield() : 0;
}

int16_t KESTRA_ISIS_CALL writeSetting(const char* section, const char* key, const char* value, void* context) {
    auto& store = *static_cast<SettingsStore*>(context);
    const int16_t status = store.answer ? store.answer(key) : 0;
    // A negative answer refuses the value: it is not stored, and the driver gets the status.
    if (status >= 0)
        store.sections[section][key] = value;
    return status;
}

int16_t KESTRA_ISIS_CALL readSetting(const char* section, const char* key, const char* fallback, char* buffer,
                                     uint32_t size, void* context) {
    auto& values = static_cast<SettingsStore*>(context)->sections[section];
    const auto found = values.find(key);
    std::string_view value = found != values.end() ? std::string_view(found->second) : fallback;
    // For a blank value find_last_not_of() gives npos, and npos + 1 is 0, which leaves it empty;
    // min() then copes with the empty value.
    value = value.substr(0, value.find_last_not_of(" \t") + 1);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    // One matching pair of quotes goes, so "a b" arrives as a b. The length test keeps a lone
    // quote from counting as both ends.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    platform::copyText({buffer, size}, value);
    // The fallback has been copied by now, even though a missing key is reported as an error.
    return found != values.end() ? 0 : -ISIS_CONFIG_READ;
}

void require(int outcome, const char* action, Tag tag) {
    if (outcome != 0)
        throw std::runtime_error(platform::formatText("%s tag %d gave %d.", action, tag, outcome));
}

template <class Value>
Value valueOf(Answer<Value> answer, Tag tag) {
    require(answer.outcome, "Asking about", tag);
    return std::move(answer.value);
}

// Searches backwards, so the last setting of a tag counts. The range test relies on the codes of
// the setting messages lying between ASCII and RATIONAL. The pointer leads into page.forwarded and
// is valid only as long as that is unchanged.
const RecordingDriver::Call* lastSetting(const IsisPage& page, Tag tag) {
    const auto found = std::find_if(page.forwarded.rbegin(), page.forwarded.rend(), [&](const auto& call) {
        return call.message >= PIX_TAG_SET_ASCII && call.message <= PIX_TAG_SET_RATIONAL && call.tag() == tag;
    });
    return found != page.forwarded.rend() ? &*found : nullptr;
}

} // namespace

platform::IniFile driverIni() {
    const auto folder = platform::knownFolder(platform::KnownFolder::ProgramData) / "Kestra" / "KesIsis";
    std::filesystem::create_directories(folder);
    return platform::IniFile(folder / (std::string(DRIVER_NAME) + ".ini"));
}

void setDriverSetting(std::string_view key, std::string_view value) {
    driverIni().write(DRIVER_NAME, key, value);
}

void enableDriverLog(int level) {
    driverIni().write("DEBUG", "Logfilename", LOG_FILE);
    driverIni().write("DEBUG", "LogEnabled", std::to_string(level));
}

std::string driverLog() {
    return platform::readFile(platform::toPath(LOG_FILE)).value_or("");
}

// Values below -32768 are packed status words, from which the error number is taken and negated.
// Others pass unchanged, so a byte count of 300 stays 300.
int outcomeOf(int32_t status) {
    return status < INT16_MIN ? -Status::fromWord(status).errorNumber() : status;
}

GuardedBuffer::GuardedBuffer(size_t size) : m_bytes(size + GUARD_SIZE, FILLER) {}

// Each access checks the guard first: one altered byte among the last 16 is enough to throw.
std::span<const uint8_t> GuardedBuffer::bytes() const {
    const std::span<const uint8_t> all = m_bytes;
    if (std::ranges::count(all.last(GUARD_SIZE), FILLER) != GUARD_SIZE)
        throw std::runtime_error("The driver has written past an out-value.");
    return all.first(all.size() - GUARD_SIZE);
}

std::string GuardedBuffer::text() const {
    const auto content = bytes();
    const auto end = std::ranges::find(content, 0);
    if (end == content.end())
        throw std::runtime_error("The driver has not terminated a text.");
    return {content.begin(), end};
}

// Texts and rationals are copied out at once, so a recorded call does not depend on the driver's
// memory for them. The cast back to RecordingDriver works only while the descriptor is at the very
// start of that class.
int32_t RecordingDriver::receive(NextDriverEntry* descriptor, uint32_t message, Param p1, Param p2) {
    Call call{message, p1, p2};
    if (message == PIX_TAG_SET_LONG) {
        call.number = static_cast<int32_t>(p2);
    } else if (message == PIX_TAG_SET_RATIONAL && p2) {
        const Rational value = *pointerOf<const Rational>(p2);
        // Keeps the whole part only: 7/2 becomes 3, and a zero denominator gives 0 instead of a
        // division by zero.
        call.number = value.denominator ? static_cast<int32_t>(value.numerator / value.denominator) : 0;
    } else if (message == PIX_TAG_SET_ASCII && p2) {
        call.text = pointerOf<const char>(p2);
    } else if (message == PIX_DRV_DATA) {
        // Image data may contain zeros, so its length comes from the low half of p1.
        call.text.assign(pointerOf<const char>(p2), lowHalf(p1));
    }

    auto& driver = *reinterpret_cast<RecordingDriver*>(descriptor);
    driver.m_calls.push_back(call);
    return driver.answer ? driver.answer(call) : 0;
}

std::optional<int32_t> IsisPage::number(Tag tag) const {
    const auto* call = lastSetting(*this, tag);
    return call ? std::optional(call->number) : std::nullopt;
}

std::optional<std::string> IsisPage::text(Tag tag) const {
    const auto* call = lastSetting(*this, tag);
    return call ? std::optional(call->text) : std::nullopt;
}

IsisHost::IsisHost(const std::filesystem::path& shell) : m_shell(platform::Module::load(shell)) {
    if (!m_shell.bind(m_descriptor.entry, "PixMain"))
        throw std::runtime_error("The ISIS driver cannot be loaded from " + platform::toText(shell));
    // Points at itself for now; open() sees by this whether the driver has set a handle of its
    // own.
    m_descriptor.handle = &m_descriptor;
}

IsisHost::~IsisHost() {
    // send() lowers the count before the call, so the loop ends even if the driver refuses. The
    // driver is then unloaded before its instance block is freed, as it may use the block until it
    // is gone.
    while (m_shell && m_uses > 0)
        close();
    unload();
    platform::freeLockedGlobal(m_instanceBlock);
    currentYield = nullptr;
}

int32_t IsisHost::send(uint32_t message, Param p1, Param p2) {
    // SDRIVER counts only when nothing is counted yet, so the LOADED and SDRIVER of one open()
    // make one use, which one close() takes back.
    if (lowHalf(message) == PIX_DRV_LOADED || (lowHalf(message) == PIX_DRV_SDRIVER && m_uses == 0))
        ++m_uses;
    else if (lowHalf(message) == PIX_DRV_EDRIVER && m_uses > 0)
        --m_uses;
    return m_descriptor.entry(m_descriptor.handle, message, p1, p2);
}

Answer<std::string> IsisHost::askText(uint32_t message, Param p1, size_t bufferSize) {
    GuardedBuffer buffer(bufferSize);
    const int outcome = call(message, p1, buffer.address());
    // Checks the guard after a failure too, when text() is not called.
    buffer.bytes();
    return {outcome, outcome == 0 ? buffer.text() : ""};
}

int IsisHost::open() {
    if (const int outcome = call(PIX_DRV_LOADED))
        return outcome;
    if (!m_instanceBlock) {
        // Skipped once an instance block is held; the handle that the driver set then serves later
        // openings.
        if (const int outcome = call(PIX_DRV_NDRIVER, 0, toParam(&m_descriptor)))
            return outcome;
        m_instanceBlock = m_descriptor.handle != &m_descriptor ? m_descriptor.handle : nullptr;
    }
    return call(PIX_DRV_SDRIVER);
}

int IsisHost::close() {
    return call(PIX_DRV_EDRIVER);
}

void IsisHost::unload() {
    m_shell = {};
}

RecordingDriver& IsisHost::attachNextDriver() {
    send(PIX_DRV_SETNEXT, toParam(&m_next.descriptor()));
    return m_next;
}

void IsisHost::setYield(std::function<int16_t()> yield) {
    // Stored first, so the procedure has its function as soon as the driver may call it.
    currentYield = std::move(yield);
    send(PIX_TAG_SET_LONG, TAG_YIELDPROC, toParam(&yieldProcedure));
}

std::string IsisHost::errorText(int32_t status) {
    return askText(PIX_DRV_GET_STRING, static_cast<uint32_t>(status), ERROR_TEXT_SIZE).value;
}

int32_t IsisHost::get(Tag tag) {
    return valueOf(ask<int32_t>(PIX_TAG_GET_LONG, tag), tag);
}

int32_t IsisHost::getDefault(Tag tag) {
    return valueOf(ask<int32_t>(PIX_TAG_GET_LONG_DEF, tag), tag);
}

std::string IsisHost::getText(Tag tag) {
    // The length that the driver announces is that of the first value, which need not be the current one.
    constexpr uint16_t SIZE = 1024;
    return valueOf(askText(PIX_TAG_GET_ASCII, tagArgument(tag, SIZE), SIZE), tag);
}

int IsisHost::set(Tag tag, int32_t value) {
    return call(PIX_TAG_SET_LONG, tag, static_cast<uint32_t>(value));
}

int IsisHost::set(Tag tag, const std::string& text) {
    return call(PIX_TAG_SET_ASCII, tag, toParam(text.c_str()));
}

int IsisHost::setRational(Tag tag, uint32_t numerator, uint32_t denominator) {
    const Rational value{numerator, denominator};
    return call(PIX_TAG_SET_RATIONAL, tag, toParam(&value));
}

void IsisHost::setAll(std::initializer_list<std::pair<Tag, int32_t>> values) {
    for (const auto& [tag, value] : values)
        require(set(tag, value), "Setting", tag);
}

int32_t IsisHost::choice(Tag tag, uint16_t item) {
    return valueOf(ask<int32_t>(PIX_CHOICE_GET_LONG, tagArgument(tag, item)), tag);
}

std::vector<int32_t> IsisHost::choices(Tag tag) {
    std::vector<int32_t> values(valueOf(ask<uint16_t>(PIX_CHOICE_GET_COUNT, tag), tag));
    for (uint16_t item = 0; item < values.size(); ++item)
        values[item] = choice(tag, item);
    return values;
}

std::vector<std::string> IsisHost::textChoices(Tag tag) {
    std::vector<std::string> texts(valueOf(ask<uint16_t>(PIX_CHOICE_GET_COUNT, tag), tag));
    for (uint16_t item = 0; item < texts.size(); ++item) {
        const Param argument = tagArgument(tag, item);
        // The buffer is exactly as long as announced, so a length without room for the terminator
        // trips the guard.
        const uint16_t size = valueOf(ask<uint16_t>(PIX_CHOICE_GET_ASCII_LEN, argument), tag);
        texts[item] = valueOf(askText(PIX_CHOICE_GET_ASCII, argument, size), tag);
    }
    return texts;
}

int IsisHost::saveFile(const char* section, const char* file) {
    return call(PIX_TAG_SAVE_FILE, toParam(section), toParam(file));
}

int IsisHost::restoreFile(const char* section, const char* file) {
    return call(PIX_TAG_RESTORE_FILE, toParam(section), toParam(file));
}

int IsisHost::save(SettingsStore& store) {
    return call(PIX_TAG_SAVE_FILEEX, toParam<WriteSettingFunction>(writeSetting), toParam(&store));
}

int IsisHost::restore(SettingsStore& store) {
    return call(PIX_TAG_RESTORE_FILEEX, toParam<ReadSettingFunction>(readSetting), toParam(&store));
}

IsisPage IsisHost::readPage(uint16_t requestSize) {
    IsisPage page{call(PIX_DRV_SPAGE)};
    if (page.outcome != 0)
        return page;

    page.window = get(TAG_WINDOW);
    page.sheet = get(TAG_LASTPAGE_ID);
    page.outcome = readData(page.data, requestSize);
    if (page.outcome == 0) {
        // Drops what was recorded before, so forwarded holds only the calls that come with
        // PIX_DRV_FORWARD.
        m_next.take();
        page.outcome = call(PIX_DRV_FORWARD);
        page.forwarded = m_next.take();
    }
    // Sent after a failed read too; its status does not change the page's outcome.
    send(PIX_DRV_ESTACK);
    return page;
}

int IsisHost::readData(std::vector<uint8_t>& data, uint16_t requestSize) {
    GuardedBuffer buffer(requestSize);
    // Counts of 1000, 1000 and 500 followed by the end of the zone give 2500 bytes and outcome 0.
    // A count of 0 throws, because a driver that kept giving it would hold the loop forever.
    for (;;) {
        const int count = call(PIX_DRV_DATA, requestSize, buffer.address());
        const auto bytes = buffer.bytes();
        if (count < 0)
            return count == -ISIS_END_OF_ZONE ? 0 : count;
        if (count == 0 || count > requestSize)
            throw std::runtime_error(platform::formatText("PIX_DRV_DATA gave %d of %d bytes.", count, requestSize));
        data.insert(data.end(), bytes.begin(), bytes.begin() + count);
    }
}

// Asks before each page whether the stack is loaded. A page that fails is not handed on; its
// outcome ends the scan. If the question succeeds but no stack is loaded, the scan ends with
// -ISIS_NO_PAGE.
int IsisHost::scanPages(const std::function<void(IsisPage&&)>& onPage) {
    for (;;) {
        const auto stack = ask<uint32_t>(PIX_DRV_STACK);
        if (stack.value != STACK_LOADED)
            return stack.outcome != 0 ? stack.outcome : -ISIS_NO_PAGE;
        IsisPage page = readPage();
        if (page.outcome != 0)
            return page.outcome;
        onPage(std::move(page));
    }
}

IsisBatch IsisHost::scanBatch() {
    IsisBatch batch;
    batch.ending = scanPages([&](IsisPage&& page) { batch.pages.push_back(std::move(page)); });
    return batch;
}

} // namespace kestra::test
