// The firmware's thread. What a test can call is in steering.cpp.

#include "simulator/firmware/firmware.h"

#include "protocol/command_text.h"

#include <algorithm>

namespace kestra::simulator {
namespace {

constexpr size_t DEMO_SHEETS = 3;
constexpr Fault IMAGE_TOO_LARGE{CTYPE_SCANERROR_UNKNOWN, 900};

struct FramedImage {
    SentImage record;
    std::vector<uint8_t> object;
};

// Nothing for an image that is too large for the wire or for memory.
std::optional<FramedImage> frame(PlannedImage& image, size_t keptFileSize, ImageRepeater* repeater) try {
    std::vector<uint8_t> file = repeater ? repeater->develop(image) : develop(image);
    SentImage record{image.page, image.info.imageproperties.stream, file.size(), checksum(file)};
    if (file.size() <= keptFileSize)
        record.file = file;
    return FramedImage{std::move(record), frameImage(image.info, std::move(file))};
} catch (const std::exception&) {
    return std::nullopt;
}

} // namespace

Firmware::Firmware() : m_controller([this](std::string_view text) { send(frameText(text)); }) {
    m_controller.paperPath.loadPaper(DEMO_SHEETS, {});
}

void Firmware::open(HostLink& link) {
    const Lock lock = change();
    m_link = &link;
    // The firmware waits with the standard's condition variables, which a stop source of the standard's serves.
    m_stop.emplace();
    m_worker.emplace([this](const platform::StopToken& stop) {
        const platform::StopCallback forward(stop, [this]() noexcept { m_stop->request_stop(); });
        run(m_stop->get_token());
    });
}

void Firmware::close() {
    m_worker.reset();
    const Lock lock = change();
    m_link = nullptr;
    m_repeater.clear();
    handleCommands(); // the host's last words, to which it expects no answer
    m_controller.endSession();
    m_reader = {};
    m_withheld.clear();
}

void Firmware::receive(Bytes transfer) {
    const Lock lock(m_mutex);
    if (auto command = m_reader.add(transfer)) {
        m_inbox.push_back(std::move(*command));
        m_changed.notify_all();
    }
}

Firmware::Lock Firmware::change() {
    Lock lock(m_mutex);
    m_changed.notify_all(); // nobody wakes before the lock is released
    return lock;
}

// Commands come first, so that "brake" and "pause" take effect between any two images.
void Firmware::run(const std::stop_token& stop) {
    const auto hasWork = [&] { return !m_inbox.empty() || maySendImage() || mayPickSheet(); };
    Lock lock(m_mutex);
    while (m_changed.wait(lock, stop, hasWork) && !stop.stop_requested()) {
        if (!m_inbox.empty())
            handleCommands();
        else if (maySendImage())
            sendNextImage(lock, stop);
        else
            pickSheet(lock, stop);
        m_changed.notify_all();
    }
}

void Firmware::handleCommands() {
    for (; !m_inbox.empty(); m_inbox.pop_front()) {
        handle(m_inbox.front());
        m_commands.push_back(std::move(m_inbox.front()));
    }
    m_changed.notify_all();
}

void Firmware::handle(const std::string& command) {
    const auto rule = std::ranges::find(m_rules, protocol::keywordOf(command), &Rule::keyword);
    if (rule == m_rules.end())
        return m_controller.execute(command);

    if (!rule->reply)
        m_withheld.push_back(command);
    else if (!rule->reply->empty())
        send(frameText(*rule->reply));
    if (rule->times != ALWAYS && --rule->times == 0)
        m_rules.erase(rule);
}

bool Firmware::mayPickSheet() const {
    const PaperPath& path = m_controller.paperPath;
    return path.wantsSheet() && (m_sheetGate.isOpen() || !path.hasPaper());
}

bool Firmware::maySendImage() const {
    const PaperPath& path = m_controller.paperPath;
    return path.nextImage() && (m_imageGate.isOpen() || path.isPausing());
}

void Firmware::pickSheet(Lock& lock, const std::stop_token& stop) {
    if (m_sheetTime.count() > 0) {
        const auto due = std::chrono::steady_clock::now() + m_sheetTime;
        while (m_changed.wait_until(lock, stop, due, [&] { return !m_inbox.empty(); }))
            handleCommands();
        if (stop.stop_requested() || !mayPickSheet())
            return;
    }
    if (m_controller.paperPath.hasPaper())
        m_sheetGate.pass();
    m_controller.paperPath.pickSheet();
}

void Firmware::sendNextImage(Lock& lock, const std::stop_token& stop) {
    PaperPath& path = m_controller.paperPath;
    PlannedImage image = *path.nextImage();
    const size_t keptFileSize = m_keptFileSize;
    if (!m_repeatImages)
        m_repeater.clear();
    ImageRepeater* const repeater = m_repeatImages ? &m_repeater : nullptr;
    m_imageGate.pass();

    lock.unlock();
    std::optional<FramedImage> framed = frame(image, keptFileSize, repeater);
    lock.lock();

    if (!path.nextImage())
        return; // the scan has been broken off meanwhile
    if (!framed)
        return path.raiseFault(IMAGE_TOO_LARGE, image.page.sheet);
    m_sentImages.push_back(std::move(framed->record));
    ++m_imagesSent;
    send(std::move(framed->object));
    path.imageSent();
    m_changed.notify_all();

    // Never more than one image ahead of the host's reads, and no feeding on once the cable has been pulled.
    lock.unlock();
    const bool taken = m_link->waitUntilSent(stop);
    lock.lock();
    if (!taken)
        m_controller.endSession();
}

void Firmware::send(std::vector<uint8_t> object) {
    if (m_link)
        m_link->send(std::move(object));
}

} // namespace kestra::simulator
