#pragma once

#include "isis/common/driver_init_block.h"
#include "isis/shell/driver_paths.h"
#include "platform/ini_file.h"

#include <span>
#include <string>

namespace kestra::isis {

// The driver's own section of its INI file, and the section that overrides it for the running host program. What is
// read is written back, so that the file lists every key in use. A write that fails is ignored.
class DriverIni {
public:
    explicit DriverIni(const DriverPaths& paths);

    // `value` holds the default of a read, or what is to be written.
    void IniInt(const char* key, int32_t& value, IniMode mode) const;
    void IniString(const char* key, std::span<char> value, IniMode mode) const;

    // Creates the override section, with a key that tells the reader what it is for.
    void markOverrideSection() const;

    const platform::IniFile& file() const { return m_file; }

private:
    // Carries out the modes that only write.
    void change(const char* key, std::string_view value, IniMode mode) const;

    platform::IniFile m_file;
    std::string m_section;
    std::string m_overrideSection;
};

} // namespace kestra::isis
