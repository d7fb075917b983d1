#include "transport/disk_mode.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/worker.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace kestra::transport {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr size_t MAX_FOLDER_LENGTH = 259;
constexpr milliseconds PAUSE_BEFORE_WRITING{5}; // gives each file a name of its own
constexpr milliseconds REPLAY_PAUSE{20};
constexpr milliseconds LOCKED_FILE_RETRY{50};

std::string nameInCapitals(const fs::path& file) {
    std::string name = platform::toText(file.filename());
    for (char& letter : name)
        letter = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    return name;
}

// In the order in which NTFS lists them.
std::vector<fs::path> filesIn(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); entry != fs::directory_iterator(); entry.increment(error)) {
        if (platform::equalsIgnoringCase(platform::toText(entry->path().extension()), extension) &&
            entry->is_regular_file(error))
            files.push_back(entry->path());
    }
    std::ranges::sort(files, {}, nameInCapitals);
    return files;
}

bool isThere(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(file, ignored);
}

// Waits for as long as the file's writer keeps it locked. Gives nothing at the stop, or when the file has gone.
std::optional<Received> readWhenFree(const fs::path& file, const CallbackLog& log, const platform::StopToken& stop) {
    std::ifstream stream;
    for (stream.open(file, std::ios::binary); !stream.is_open(); stream.open(file, std::ios::binary)) {
        if (!isThere(file) || !platform::sleepFor(stop, LOCKED_FILE_RETRY))
            return std::nullopt;
    }
    try {
        std::error_code ignored;
        return readObjectFile(stream, fs::file_size(file, ignored));
    } catch (const std::bad_alloc&) {
        log(1, "No memory for the object in %s\n", platform::toText(file).c_str());
        return Received{.error = ERR_DO_WRONG_KESLEN};
    }
}

// A file is never replayed twice: one that was refused is renamed and kept, any other is deleted. While another program
// holds the file this tries again every pause. The stop ends the waiting, but only after one more try: the holder may
// have let go during the pause that the stop cut short, and a file left behind would be replayed at the next connect.
void consume(const fs::path& file, bool refused, const platform::StopToken& stop) {
    const auto tryToConsume = [&] {
        std::error_code ignored;
        if (refused)
            platform::renameFile(file, fs::path(file).replace_extension(".err"));
        else
            fs::remove(file, ignored);
        return !isThere(file);
    };
    for (bool stopped = false; !tryToConsume() && !stopped;)
        stopped = !platform::sleepFor(stop, REPLAY_PAUSE);
}

void replayFiles(const fs::path& folder, const Delivery& delivery, const CallbackLog& log,
                 const platform::StopToken& stop) {
    auto files = filesIn(folder, ".iob");
    if (files.empty())
        files = filesIn(folder, ".dob");

    for (const auto& file : files) {
        if (stop.stop_requested())
            return;
        if (auto received = readWhenFree(file, log, stop)) {
            const bool refused = received->error != ERR_NOERROR && received->error != ERR_CRC_MISMATCH;
            delivery.deliver(std::move(*received), stop);
            consume(file, refused, stop);
        }
        platform::sleepFor(stop, REPLAY_PAUSE);
    }
    if (!files.empty())
        platform::sleepFor(stop, REPLAY_PAUSE);
}

} // namespace

DiskFolders DiskFolders::read(const fs::path& settingsFile) {
    const auto usableFolder = [settings = platform::IniFile(settingsFile)](std::string_view key) {
        const std::string folder = settings.text("PATH", key, "", MAX_FOLDER_LENGTH);
        return platform::isReadWrite(platform::toPath(folder)) ? folder : "";
    };
    return {usableFolder("RX"), usableFolder("TX")};
}

uint32_t writeObjectFile(const std::string& folder, Bytes object, const CallbackLog& log) {
    platform::sleepFor(PAUSE_BEFORE_WRITING);
    const std::string file = folder + "\\DO_" + platform::LocalTime::now().fileStamp() + ".dob";

    // Whoever watches the folder sees the file whole or not at all.
    if (platform::replaceFile(platform::toPath(file), {reinterpret_cast<const char*>(object.data()), object.size()}))
        return ERR_NOERROR;
    log(1, "Cannot write %s\n", file.c_str());
    return ERR_XFEROUT_TIMEOUT;
}

Received readObjectFile(std::istream& file, uint64_t size) {
    std::vector<uint8_t> bytes;
    const auto readUpTo = [&](size_t end) {
        const size_t start = bytes.size();
        bytes.resize(end);
        return file.read(reinterpret_cast<char*>(&bytes[start]), static_cast<std::streamsize>(end - start)).good();
    };

    if (!readUpTo(sizeof(protocol::DataObject)))
        return {.error = ERR_DO_WRONG_KESLEN};
    const auto header = headerOf(bytes);
    if (const uint32_t error = checkHeader(header))
        return {.error = error};

    auto object = header.kesLEN <= size && readUpTo(header.kesLEN) ? IncomingObject::whole(bytes) : std::nullopt;
    if (!object)
        return {.error = ERR_DO_WRONG_KESLEN};

    Received received = std::move(*object).finish();
    if (!protocol::hasValidCrc(bytes))
        received.error = ERR_CRC_MISMATCH;
    return received;
}

void replayFolder(const std::string& folder, const Delivery& delivery, const CallbackLog& log,
                  const platform::StopToken& stop) {
    log(1, "1-DataObject Receiver will work from disk\n");
    do {
        try {
            replayFiles(platform::toPath(folder), delivery, log, stop);
        } catch (const std::exception& error) {
            log(1, "Cannot replay %s: %s\n", folder.c_str(), error.what());
        }
    } while (platform::sleepFor(stop, REPLAY_PAUSE));
}

} // namespace kestra::transport
