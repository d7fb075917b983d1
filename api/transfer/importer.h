#pragma once

#include "profile/schema.h"
#include "protocol/command_text.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace kestra::api {

// Writes the files of one transfer from the scanner: waiting -> receiving <-> writing -> finished.
//
// An operation that is out of turn fails an assertion (profile/assertion.h) and changes nothing. Whatever names the
// scanner gives, nothing is written outside the target folder. The caller serialises the calls.
class Importer {
public:
    // Without a folder nobody has asked for a transfer, and every one is refused.
    explicit Importer(std::optional<std::filesystem::path> directory = std::nullopt);
    ~Importer();

    // Throws when the map's folder cannot be created; the transfer goes on, but its files are not written.
    void setDataMap(protocol::DataMap map);
    void beginData(int id);
    void addData(int id, std::string_view bytes);

    // Gives the name of the file that ends here if it could not be written whole.
    std::optional<std::string> endData(int id);

    bool isFinished() const;

private:
    void enter(std::string_view operation) const;

    const std::optional<std::filesystem::path> m_directory;
    std::filesystem::path m_subfolder; // as the scanner named it
    protocol::DataMap m_dataMap;       // the files still expected
    std::ofstream m_ostream;
    std::string m_currentName;
    int m_currentId = NOT_SET;
    bool m_isFinished = false;
};

// Whether a name from the scanner, joined to any folder, is an ordinary file or folder inside it.
bool staysInside(const std::filesystem::path& name);

} // namespace kestra::api
