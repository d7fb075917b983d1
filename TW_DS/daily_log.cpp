/*
 * Names the log file of a given day and deletes the ones that have grown too old. A candidate's
 * age comes from the date in its name, not from its file time. That name is then built again by
 * the function that names new logs, and a file that differs in more than letter case is left
 * alone.
 */
#include "TW_DS/daily_log.h"

#include "platform/files.h"
#include "platform/text.h"

#include <cstdio>
#include <optional>

namespace kestra::twain {
namespace {

namespace fs = std::filesystem;

// The last moment of the day whose log `candidate` is, if it is one: the name must be just what we would have made.
std::optional<platform::LocalTime> endOfDay(const fs::path& file, const fs::path& candidate) {
    const std::string name = platform::toText(candidate.filename());
    const std::string stem = platform::toText(file.stem());
    platform::LocalTime end{.hour = 23, .minute = 59, .second = 59, .microsecond = 999'000};
    if (!name.starts_with(stem) ||
        std::sscanf(&name[stem.size()], "_%4d-%2d-%2d", &end.year, &end.month, &end.day) != 3)
        return std::nullopt;

    const bool isDate = (std::chrono::year(end.year) / end.month / end.day).ok() && end.year >= 0;
    // The scan above ignores what follows the day and accepts single digits. Building the name
    // again rejects such cases, for example KesU3_2023-3-3.log or KesU3_2023-03-03.log.bak.
    const bool isOurs = platform::equalsIgnoringCase(name, platform::toText(dailyLogFile(file, end).filename()));
    return isDate && isOurs ? std::optional(end) : std::nullopt;
}

} // namespace

fs::path dailyLogFile(const fs::path& file, const platform::LocalTime& now) {
    fs::path name = file.stem();
    name += platform::formatText("_%04d-%02d-%02d", now.year, now.month, now.day);
    name += file.extension();
    return file.parent_path() / name;
}

std::vector<std::string> removeOldLogFiles(const fs::path& file, int days, const platform::LocalTime& now) {
    std::vector<fs::path> old;
    std::error_code error;
    // A bare file name has an empty parent path, which cannot be opened as a folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : ".";
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const auto end = endOfDay(file, entry->path());
        // With days = 3, the log of 1 March stays through 5 March (3 whole days since its end) and
        // goes on 6 March (4). Today's log gives -1.
        if (end && std::chrono::floor<std::chrono::days>(now.timePoint() - end->timePoint()).count() > days)
            old.push_back(entry->path());
    }

    std::vector<std::string> notes;
    // Deleting starts after the folder has been read, so the iteration never runs over a changing
    // folder. A failed removal is noted and the rest still go.
    for (const fs::path& path : old) {
        fs::remove(path, error);
        notes.push_back(error ? platform::formatText("Cannot remove log file (errNo %d): ", error.value())
                              : "Removed log file: ");
        notes.back() += platform::toText(path);
    }
    return notes;
}

} // namespace kestra::twain
