/*
 * Finds the profile files in one folder, remembers which of them was last sent to the scanner, and
 * writes changes back to it. The list and the selection sit behind one mutex, which is held only
 * to copy or replace them and not while files are read or written. Files are parsed before they
 * are changed, and those that do not parse, or whose schema is too old, are left alone.
 */
#include "api/profiles/local_profiles.h"

#include "platform/files.h"
#include "profile/profile_data.h"
#include "profile/schema.h"

#include <cstdlib>

namespace kestra::api {
namespace {

namespace fs = std::filesystem;

// The pattern is "profile_(.+).kes", in which the dot before "kes" stands for any character.
std::optional<std::string> profileNameOf(std::string_view fileName) {
    constexpr std::string_view PREFIX = "profile_";
    constexpr std::string_view SUFFIX = "kes";
    // The frame is 8 + 1 + 3 = 12 characters. "profile_A4.kes" has 14, so the name is the 2
    // characters from position 8, "A4"; "profile_.kes" has exactly 12 and is rejected for its
    // empty name.
    constexpr size_t FRAME = PREFIX.size() + 1 + SUFFIX.size();
    if (fileName.size() <= FRAME || !fileName.starts_with(PREFIX) || !fileName.ends_with(SUFFIX))
        return std::nullopt;
    return std::string(fileName.substr(PREFIX.size(), fileName.size() - FRAME));
}

std::vector<LocalProfileEntry> entriesOf(const fs::path& folder) {
    std::vector<LocalProfileEntry> entries;
    std::error_code error;
    // The error code takes the place of exceptions: a folder that cannot be opened gives an empty
    // list, and an error on the way ends the search with the entries found so far.
    for (fs::directory_iterator file(folder, error); !error && file != end(file); file.increment(error)) {
        if (auto name = profileNameOf(platform::toText(file->path().filename())))
            entries.push_back({std::move(*name), file->path()});
    }
    return entries;
}

// Nothing for an older schema too: the current reader would put its values into the wrong fields.
std::optional<ProfileData> parse(const std::optional<std::string>& text) try {
    ProfileData profile;
    if (!text || readProfile(*text, profile) < minSchemaVersion)
        return std::nullopt;
    return profile;
} catch (const std::runtime_error&) {
    return std::nullopt;
}

} // namespace

LocalProfiles::LocalProfiles(const CallbackLog& log, fs::path folder) : m_log(log), m_folder(std::move(folder)) {
    NormalizeLocalProfiles();
    ListLocalProfiles();
}

// A file copied from profile_A.kes to profile_B.kes still calls itself A inside and is rewritten
// as B. Files whose name already agrees are not touched.
void LocalProfiles::NormalizeLocalProfiles() const {
    for (const auto& [name, file] : entriesOf(m_folder)) {
        auto profile = parse(platform::readTextFile(file));
        if (profile && profile->name != name) {
            profile->name = name;
            write(file, writeProfile(*profile));
        }
    }
}

void LocalProfiles::ListLocalProfiles() {
    // The folder is read before the lock is taken, so that other threads do not wait for the disk.
    auto entries = entriesOf(m_folder);
    const platform::Lock lock(m_mutex);
    m_entries = std::move(entries);
}

std::vector<std::string> LocalProfiles::names() const {
    const platform::Lock lock(m_mutex);
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        names.push_back(entry.name);
    return names;
}

std::optional<fs::path> LocalProfiles::find(std::string_view name) const {
    const platform::Lock lock(m_mutex);
    // Two files can yield one name, as "profile_A.kes" and "profile_A_kes" both give "A". The
    // search runs backwards, so the one listed last wins.
    const auto last = std::ranges::find(m_entries.rbegin(), m_entries.rend(), name, &LocalProfileEntry::name);
    return last == m_entries.rend() ? std::nullopt : std::optional(last->path);
}

void LocalProfiles::select(fs::path file, const std::string& text, std::string sentName) {
    // The text begins with its schema number, and strtol stops at the first character after it. An
    // older schema marks the file as converted, so that writeBack does not replace it with the
    // newer form.
    const bool converted = std::strtol(text.c_str(), nullptr, 10) < minSchemaVersion;
    const platform::Lock lock(m_mutex);
    m_selection = Selection{std::move(file), std::move(sentName), converted};
}

void LocalProfiles::deselect() {
    const platform::Lock lock(m_mutex);
    m_selection.reset();
}

bool LocalProfiles::isLocalSelected() const {
    const platform::Lock lock(m_mutex);
    return m_selection.has_value();
}

std::optional<LocalProfiles::Selection> LocalProfiles::selection() const {
    const platform::Lock lock(m_mutex);
    return m_selection;
}

// The index must be below the number of counters; ProfileExchange::SetCounter checks that before
// it calls this.
void LocalProfiles::setCounter(size_t index, uint32_t value) const {
    const auto selected = selection();
    if (!selected)
        return;
    // The file is read again rather than kept in memory, so what has changed in it since it was
    // selected survives, apart from this counter.
    auto profile = parse(platform::readTextFile(selected->file));
    if (!profile) {
        m_log(1, "Counter not stored, %s is unreadable or too old\n", platform::toText(selected->file).c_str());
        return;
    }
    profile->counter[index].value = static_cast<int>(value);
    write(selected->file, writeProfile(*profile));
}

void LocalProfiles::writeBack(std::string_view scannerText) const {
    const auto selected = selection();
    if (!selected || selected->converted)
        return;
    // Under another name it is a profile that the operator has chosen at the scanner since.
    const auto profile = parse(std::string(scannerText));
    // The scanner's text is stored as received; parsing it only serves to check that it is
    // readable and to compare the name.
    if (profile && profile->name == selected->sentName)
        write(selected->file, scannerText);
}

// A failure is only logged, and the callers carry on as if the file had been written.
void LocalProfiles::write(const fs::path& file, std::string_view text) const {
    if (!platform::replaceTextFile(file, text))
        m_log(1, "Profile file %s cannot be written\n", platform::toText(file).c_str());
}

} // namespace kestra::api
