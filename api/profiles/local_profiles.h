#pragma once

#include "logging/callback_log.h"
#include "platform/mutex.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestra::api {

struct LocalProfileEntry {
    std::string name; // from the file's name
    std::filesystem::path path;
};

// The profiles that are files on this machine, "profile_<name>.kes", and which of them is in effect.
//
// A file is replaced whole or not at all. One that is unreadable, or whose schema needs conversion, is never written.
// Any thread may call; the lock is a leaf.
class LocalProfiles {
public:
    // Gives every profile the name of its file, and lists them.
    LocalProfiles(const CallbackLog& log, std::filesystem::path folder);

    // Looks at the folder again. Nothing else does.
    void ListLocalProfiles();

    std::vector<std::string> names() const;
    std::optional<std::filesystem::path> find(std::string_view name) const;

    // The file with this `text` has been sent to the scanner under `sentName`, which a fresh copy of another file
    // shares with that file.
    void select(std::filesystem::path file, const std::string& text, std::string sentName);
    void deselect();
    bool isLocalSelected() const;

    // Both keep the selected file, if there is one, in step with the scanner.
    void setCounter(size_t index, uint32_t value) const;
    void writeBack(std::string_view scannerText) const;

private:
    struct Selection {
        std::filesystem::path file;
        std::string sentName;
        bool converted;
    };

    void NormalizeLocalProfiles() const;
    std::optional<Selection> selection() const;
    void write(const std::filesystem::path& file, std::string_view text) const;

    const CallbackLog& m_log;
    const std::filesystem::path m_folder;

    mutable platform::Mutex m_mutex;
    std::vector<LocalProfileEntry> m_entries GUARDED_BY(m_mutex);
    std::optional<Selection> m_selection GUARDED_BY(m_mutex);
};

} // namespace kestra::api
