#include "api/transfer/importer.h"

#include "platform/files.h"
#include "platform/text.h"
#include "profile/assertion.h"
#include "profile/trace.h"

#include <utility>

namespace kestra::api {
namespace {

namespace fs = std::filesystem;

// Windows finds its devices under these names in every folder, and with any extension.
bool isDeviceName(std::string_view name) {
    name = name.substr(0, name.find_first_of(". "));
    const auto is = [&](std::string_view device) { return platform::equalsIgnoringCase(name, device); };
    if (name.size() == 4 && name[3] >= '0' && name[3] <= '9') {
        name.remove_suffix(1);
        return is("COM") || is("LPT");
    }
    return is("CON") || is("PRN") || is("AUX") || is("NUL") || is("CONIN$") || is("CONOUT$");
}

} // namespace

bool staysInside(const fs::path& name) {
    if (name.has_root_path())
        return false;
    return std::ranges::none_of(name.lexically_normal(), [](const fs::path& element) {
        // A colon names a drive or a stream, and Windows drops trailing blanks and dots.
        const std::string text = platform::toText(element);
        const bool climbs = text != "." && !text.empty() && text.find_first_not_of(". ") == text.npos;
        return climbs || text.find(':') != text.npos || isDeviceName(text);
    });
}

Importer::Importer(std::optional<fs::path> directory) : m_directory(std::move(directory)) {
    traceLine("Importer()");
}

Importer::~Importer() {
    traceLine("~Importer()");
}

void Importer::enter(std::string_view operation) const {
    traceLine(operation);
    assertThat(!m_isFinished, "!m_isFinished");
    assertThat(m_directory.has_value(), "m_directory.has_value()");
}

void Importer::setDataMap(protocol::DataMap map) {
    enter("setDataMap()");
    const std::string folder = map[protocol::DATA_MAP_FOLDER];
    for (const int id : {protocol::DATA_MAP_MODE, protocol::DATA_MAP_FOLDER, protocol::DATA_MAP_TOTAL_SIZE})
        map.erase(id);
    m_dataMap = std::move(map);

    if (!folder.empty()) {
        m_subfolder /= platform::toPath(folder);
        assertThat(staysInside(m_subfolder), "staysInside(m_subfolder)");
        fs::create_directories(*m_directory / m_subfolder.lexically_normal());
    }
}

void Importer::beginData(int id) {
    enter("beginData()");
    assertThat(m_currentId == NOT_SET, "m_currentId == -42");
    assertThat(m_dataMap.contains(id) && id != NOT_SET, "m_dataMap.find(id) != m_dataMap.end()");

    m_currentName = m_dataMap[id];
    m_currentId = id;
    const fs::path name = m_subfolder / platform::toPath(m_currentName);
    if (staysInside(m_subfolder) && staysInside(name))
        m_ostream.open(*m_directory / name.lexically_normal(), std::ios::binary);
}

void Importer::addData(int id, std::string_view bytes) {
    enter("addData()");
    assertThat(id == m_currentId && id != NOT_SET, "id == m_currentId");
    m_ostream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> Importer::endData(int id) {
    enter("endData()");
    m_ostream.close(); // fails, too, for a file that was never opened
    const bool lost = std::exchange(m_currentId, NOT_SET) != NOT_SET && m_ostream.fail();
    m_ostream.clear();

    m_dataMap.erase(id);
    m_isFinished = m_dataMap.empty();
    return lost ? std::optional(m_currentName) : std::nullopt;
}

bool Importer::isFinished() const {
    traceLine("isFinished()");
    return m_isFinished;
}

} // namespace kestra::api
