#include "isis/shell/driver_ini.h"

#include "isis/common/driver_text.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kestra::isis {

DriverIni::DriverIni(const DriverPaths& paths)
    : m_file(platform::toPath(paths.iniFile)), m_section(paths.driverName),
      m_overrideSection(paths.driverName + '_' + ScannerIdToken(paths.hostName) + "_OVERRIDES") {}

void DriverIni::IniInt(const char* key, int32_t& value, IniMode mode) const {
    if (mode != IniMode::Read)
        return change(key, std::to_string(value), mode);

    const int32_t common = m_file.integer(m_section, key, value);
    m_file.write(m_section, key, std::to_string(common));
    value = m_file.integer(m_overrideSection, key, common);
}

void DriverIni::IniString(const char* key, std::span<char> value, IniMode mode) const {
    if (mode != IniMode::Read && mode != IniMode::ReadOnly)
        return change(key, platform::boundedText(value), mode);

    const std::string common = m_file.text(m_section, key, platform::boundedText(value));
    if (mode == IniMode::Read)
        m_file.write(m_section, key, common);
    platform::copyText(value, m_file.text(m_overrideSection, key, common));
}

void DriverIni::markOverrideSection() const {
    m_file.write(m_overrideSection, "Put special <" + m_section + "> section values here ", "");
}

void DriverIni::change(const char* key, std::string_view value, IniMode mode) const {
    if (mode == IniMode::Write) {
        m_file.write(m_section, key, value);
    } else if (mode == IniMode::WriteOverride) {
        m_file.write(m_overrideSection, key, value);
    } else if (mode == IniMode::Delete) {
        m_file.remove(m_section, key);
        m_file.remove(m_overrideSection, key);
    }
}

} // namespace kestra::isis
