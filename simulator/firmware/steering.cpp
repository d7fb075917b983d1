// The firmware's side of FirmwareControl.

#include "simulator/firmware/firmware.h"

#include "protocol/command_text.h"

#include <algorithm>
#include <utility>

namespace kestra::simulator {
namespace {

// The longest that waitUntil and waitForCommand block before they return false.
constexpr std::chrono::minutes PATIENCE{1};

// An empty keyword matches every command. The predicate holds a view of the keyword, so the text
// behind it must live as long as the predicate does.
auto hasKeyword(std::string_view keyword) {
    return [keyword](const std::string& command) { return keyword.empty() || protocol::keywordOf(command) == keyword; };
}

} // namespace

// ---- What has happened ----

FirmwareStatus Firmware::currentStatus() const {
    // The caller must hold m_mutex: this takes no lock itself, because waitUntil calls it from a
    // predicate that already runs under one. The count of sent images is kept here and not by the
    // controller, so it is added to the copy.
    FirmwareStatus status = m_controller.status();
    status.imagesSent = m_imagesSent;
    return status;
}

FirmwareStatus Firmware::status() const {
    const Lock lock(m_mutex);
    return currentStatus();
}

bool Firmware::waitUntil(const std::function<bool(const FirmwareStatus&)>& condition) const {
    Lock lock(m_mutex);
    // The wait gives up the lock while it sleeps and tests the condition with a fresh status at
    // each wake-up. A condition that already holds returns at once.
    return m_changed.wait_for(lock, PATIENCE, [&] { return condition(currentStatus()); });
}

std::vector<std::string> Firmware::commands(std::string_view keyword) const {
    const Lock lock(m_mutex);
    std::vector<std::string> commands;
    std::ranges::copy_if(m_commands, std::back_inserter(commands), hasKeyword(keyword));
    return commands;
}

bool Firmware::waitForCommand(std::string_view keyword, size_t count) const {
    Lock lock(m_mutex);
    return m_changed.wait_for(lock, PATIENCE, [&] {
        // This counts all matching commands on record, not just those that arrive during the wait.
        // After clearCommands the count starts again from 0, and a count of 0 is met at once.
        return std::cmp_greater_equal(std::ranges::count_if(m_commands, hasKeyword(keyword)), count);
    });
}

void Firmware::clearCommands() {
    const Lock lock = change();
    m_commands.clear();
    m_commands.shrink_to_fit(); // a long run measures memory
}

std::vector<SentImage> Firmware::takeSentImages() {
    const Lock lock = change();
    // The list is handed over and left empty in one step under the lock, so no image is returned
    // twice or lost between two calls.
    return std::exchange(m_sentImages, {});
}

void Firmware::keepFilesUpTo(size_t bytes) {
    const Lock lock = change();
    m_keptFileSize = bytes;
}

void Firmware::repeatImages(bool repeat) {
    const Lock lock = change();
    m_repeatImages = repeat;
}

std::vector<File> Firmware::receivedFiles() const {
    const Lock lock(m_mutex);
    return m_controller.receivedFiles;
}

// ---- Profiles ----

ProfileData Firmware::profile() const {
    const Lock lock(m_mutex);
    return m_controller.profiles.current();
}

std::string Firmware::lastProfileText() const {
    const Lock lock(m_mutex);
    return m_controller.lastProfileText;
}

void Firmware::setProfile(const ProfileData& profile) {
    const Lock lock = change();
    // As with a profile from the host, counters that it does not overwrite keep their running
    // values.
    m_controller.profiles.accept(profile);
}

void Firmware::setDefaultProfile(const ProfileData& profile) {
    const Lock lock = change();
    // The profile in effect stays as it is. The new defaults show in the next profile text, which
    // is read over them.
    m_controller.profiles.setDefaults(profile);
}

void Firmware::setStoredProfiles(const std::vector<ProfileData>& profiles) {
    const Lock lock = change();
    // This also puts the remote profile back in effect, whichever was selected before.
    m_controller.profiles.setStored(profiles);
}

void Firmware::setSchema(int32_t schema) {
    const Lock lock = change();
    m_controller.schema = schema;
}

// ---- Equipment ----

void Firmware::setPageSize(std::optional<PixelSize> size) {
    const Lock lock = change();
    m_controller.equipment.pageSize = size;
}

void Firmware::setSheetTime(std::chrono::microseconds time) {
    const Lock lock = change();
    m_sheetTime = time;
}

void Firmware::setIccProfile(uint32_t side, std::vector<uint8_t> profile) {
    const Lock lock = change();
    m_controller.setIccProfile(side, std::move(profile));
}

void Firmware::setLogFiles(std::vector<File> files) {
    const Lock lock = change();
    m_controller.logFiles = std::move(files);
}

// ---- The operator ----

void Firmware::loadPaper(size_t copies, const Sheet& sheet) {
    const Lock lock = change();
    m_controller.paperPath.loadPaper(copies, sheet);
}

void Firmware::removePaper() {
    const Lock lock = change();
    m_controller.paperPath.removePaper();
}

void Firmware::setNextFeederLoaded(bool loaded) {
    const Lock lock = change();
    m_controller.paperPath.setNextFeederLoaded(loaded);
}

bool Firmware::startAtDevice() {
    const Lock lock = change();
    return m_controller.startAtDevice();
}

void Firmware::raiseFault(const Fault& fault) {
    const Lock lock = change();
    m_controller.paperPath.raiseFault(fault, 0);
}

void Firmware::clearError() {
    const Lock lock = change();
    m_controller.paperPath.clearError();
}

void Firmware::finishEdit(std::string_view result) {
    const Lock lock = change();
    m_controller.finishEdit(result);
}

void Firmware::cancelEdit(uint32_t code) {
    const Lock lock = change();
    m_controller.cancelEdit(code);
}

// ---- Feeding step by step ----

void Firmware::stepSheets(size_t sheets) {
    const Lock lock = change();
    m_sheetGate.grant(sheets);
}

void Firmware::stepImages(size_t images) {
    const Lock lock = change();
    m_imageGate.grant(images);
}

void Firmware::runFreely() {
    const Lock lock = change();
    // Both gates are replaced by new ones, so grants not yet used up are dropped as well.
    m_sheetGate = m_imageGate = {};
}

// ---- Misbehaving ----

void Firmware::addRule(Rule rule) {
    // The caller must hold the lock, as answer and withhold do. Rules are added at the end, which
    // keeps the oldest in front, and one for 0 times is not added at all.
    if (rule.times > 0)
        m_rules.push_back(std::move(rule));
}

void Firmware::answer(std::string_view keyword, std::string_view reply, size_t times) {
    const Lock lock = change();
    // An empty reply is still a reply here, and means silence. Only a missing one, as withhold
    // passes, puts the command aside.
    addRule({std::string(keyword), std::string(reply), times});
}

void Firmware::withhold(std::string_view keyword, size_t times) {
    const Lock lock = change();
    addRule({std::string(keyword), std::nullopt, times});
}

void Firmware::releaseWithheld() {
    const Lock lock = change();
    // The list is emptied before the first command runs, so the loop works on its own copy
    // whatever the commands do to m_withheld. They go straight to the controller in the order in
    // which they were put aside.
    for (const std::string& command : std::exchange(m_withheld, {}))
        m_controller.execute(command);
}

void Firmware::behave() {
    const Lock lock = change();
    m_rules.clear();
}

void Firmware::sendText(std::string_view text) {
    const Lock lock(m_mutex);
    send(frameText(text));
}

void Firmware::sendImage(const ImageInfo_t& info, Bytes file) {
    // The header is copied because the caller's is constant. The two zero checks are separate, so
    // a test can set an odd length or offset and leave the other to be filled in.
    ImageInfo_t block = info;
    if (block.length == 0)
        block.length = sizeof block;
    if (block.imageOffset == 0)
        block.imageOffset = sizeof block;

    const Lock lock(m_mutex);
    send(frameImage(block, {file.begin(), file.end()}));
}

} // namespace kestra::simulator
