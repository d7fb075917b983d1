/*
 * Reads and writes single values by key within one section. The base class does the logging,
 * quoting and number parsing, and leaves the access itself to `write` and `read` of the two
 * storages. One of them works on a settings file, the other calls functions supplied by the host.
 * An empty string stands for a value that is missing.
 */
#include "isis/bridge/saved/settings_storage.h"

#include "isis/common/driver_text.h"
#include "isis/common/file_version_line.h"
#include "platform/diagnostics.h"
#include "platform/files.h"

#include <cctype>

namespace kestra::isis {
namespace {

constexpr size_t MAX_NUMBER_LENGTH = 60;

std::string lastErrorText() {
    return SystemErrorText(platform::lastSystemError());
}

// Readers strip the blanks around a value, and then one pair of quotes. Another pair keeps them from harming it.
std::string protectedFromStripping(const std::string& value) {
    if (value.empty())
        return value;
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    // A lone quote character is not a pair, hence the size check. The value 'x' is stored as
    // "'x'", so stripping one pair gives back 'x'.
    const bool isQuoted =
        value.size() > 1 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'');
    return isQuoted || isBlank(value.front()) || isBlank(value.back()) ? '"' + value + '"' : value;
}

std::string SelectSettingsSection(const DriverInitBlock& block, const char* name) {
    return std::string(name ? name : block.driverName).substr(0, PATH_SIZE - 1);
}

// Without a name the driver's own settings file is used. A name that begins with a dot or slash,
// or has a drive and folder, stays as it is; a plain "my.ini" is placed in the folder of that
// settings file.
std::string ResolveSettingsFile(const DriverInitBlock& block, const BridgeLog& log, const char* name) {
    if (!name)
        return block.setscanIniPath;
    if (std::string_view(name).find_first_of(".\\/") == 0 || hasDriveAndFolder(name))
        return name;

    std::string file = std::string(folderOf(block.setscanIniPath)).append(fileNameOf(name));
    log(" file:%s redirected to %s ", name, file.c_str());
    return file;
}

} // namespace

bool SettingsStorage::WriteValue(const std::string& key, const std::string& value) const {
    if (m_log.enabled(LOG_SAVE_RESTORE))
        m_log("  %s= %s", key.c_str(), value.c_str());
    return write(key, protectedFromStripping(value));
}

std::string SettingsStorage::ReadString(const std::string& key, size_t maxLength) const {
    std::string value = read(key, maxLength);
    if (!value.empty() && m_log.enabled(LOG_SAVE_RESTORE))
        m_log("  %s= %s", key.c_str(), value.c_str());
    return value;
}

// A value that is there but empty counts as missing.
std::optional<int32_t> SettingsStorage::ReadInt(const std::string& key) const {
    if (const std::string value = ReadString(key, MAX_NUMBER_LENGTH); !value.empty())
        return platform::leadingInteger(value);
    if (m_log.enabled(LOG_SAVE_RESTORE))
        m_log("  %s= ERROR NOT FOUND %s", key.c_str(), lastErrorText().c_str());
    return std::nullopt;
}

FileStorage::FileStorage(const DriverInitBlock& block, const BridgeLog& log, const char* section, const char* file)
    : SettingsStorage(log, SelectSettingsSection(block, section)), m_fileName(ResolveSettingsFile(block, log, file)),
      m_file(platform::toPath(m_fileName)) {}

bool FileStorage::forgetNumber(const std::string& key) const {
    return m_file.remove(m_section, key);
}

std::string FileStorage::place() const {
    return '[' + m_section + "] '" + m_fileName + '\'';
}

bool FileStorage::write(const std::string& key, const std::string& value) const {
    // What follows a line break would not be read back as part of the value, but as other keys and sections.
    const bool isOneLine = value.find_first_of("\r\n") == value.npos;
    // The test comes first, so a value with a line break never reaches the file and is reported as
    // failed.
    if (isOneLine && m_file.write(m_section, key, value))
        return true;
    m_log(" Error %s= %s failed %s", key.c_str(), value.c_str(), isOneLine ? lastErrorText().c_str() : "");
    return false;
}

std::string FileStorage::read(const std::string& key, size_t maxLength) const {
    return m_file.text(m_section, key, {}, maxLength);
}

bool HostStorage::write(const std::string& key, const std::string& value) const {
    if (!m_host.write)
        return false;
    std::string stored = value;
    // The host gets semicolons for commas, and `read` turns them back: "1,2" is stored as "1;2". A
    // semicolon in the original value would therefore come back as a comma.
    std::ranges::replace(stored, ',', ';');
    const int status = m_host.write(m_section.c_str(), key.c_str(), stored.c_str(), m_host.context);
    // ISIS_BAD_PARAMETER, negated, counts as written; other negative answers are failures.
    return status >= 0 || status == -ISIS_BAD_PARAMETER;
}

std::string HostStorage::read(const std::string& key, size_t maxLength) const {
    // The extra character leaves room for the terminator: a limit of 60 gives the host a buffer of
    // 61.
    std::string value(maxLength + 1, '\0');
    const auto size = static_cast<uint32_t>(value.size());
    if (!m_host.read || m_host.read(m_section.c_str(), key.c_str(), "", value.data(), size, m_host.context) < 0)
        return {};
    // If the host left no terminator, `find` gives the largest possible value, and the limit cuts
    // the text instead.
    value.resize(std::min(value.find('\0'), maxLength));
    std::ranges::replace(value, ';', ',');
    return value;
}

} // namespace kestra::isis
