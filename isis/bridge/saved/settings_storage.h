#pragma once

#include "isis/bridge/bridge_log.h"
#include "isis/common/isis.h"
#include "platform/ini_file.h"

#include <optional>
#include <string>

namespace kestra::isis {

// One section of keys, in which the host has the driver save its settings. With LogSaveRestore every value is logged.
class SettingsStorage {
public:
    // Tells whether the value was written.
    bool WriteValue(const std::string& key, const std::string& value) const;

    // A missing key and an empty value both give the empty text, and no number.
    std::string ReadString(const std::string& key, size_t maxLength) const;
    std::optional<int32_t> ReadInt(const std::string& key) const;

    // Takes away a number that an earlier save has left, or at least makes it 0. Tells whether it has.
    virtual bool forgetNumber(const std::string& key) const = 0;

    // For the log.
    virtual std::string place() const = 0;

protected:
    SettingsStorage(const BridgeLog& log, std::string section) : m_log(log), m_section(std::move(section)) {}
    ~SettingsStorage() = default;

    virtual bool write(const std::string& key, const std::string& value) const = 0;
    virtual std::string read(const std::string& key, size_t maxLength) const = 0;

    const BridgeLog& m_log;
    const std::string m_section;
};

// A section of an INI file.
class FileStorage final : public SettingsStorage {
public:
    // The names are the host's, and either may be null. The file's default, and the folder of a name that brings none
    // of its own, is that of "setscan.ini".
    FileStorage(const DriverInitBlock& block, const BridgeLog& log, const char* section, const char* file);

    bool forgetNumber(const std::string& key) const override;
    std::string place() const override;

private:
    bool write(const std::string& key, const std::string& value) const override;
    std::string read(const std::string& key, size_t maxLength) const override;

    const std::string m_fileName;
    const platform::IniFile m_file;
};

// The host's own store. It gets semicolons in place of commas. The host may call the driver from its functions, so
// hold no lock while using it.
class HostStorage final : public SettingsStorage {
public:
    // Without a function, writing fails and reading finds nothing.
    struct Functions {
        WriteSettingFunction* write = nullptr;
        ReadSettingFunction* read = nullptr;
        void* context = nullptr;
    };

    HostStorage(const DriverInitBlock& block, const BridgeLog& log, const Functions& host)
        : SettingsStorage(log, block.driverName), m_host(host) {}

    bool forgetNumber(const std::string& key) const override { return WriteValue(key, "0"); }
    std::string place() const override { return '[' + m_section + ']'; }

private:
    bool write(const std::string& key, const std::string& value) const override;
    std::string read(const std::string& key, size_t maxLength) const override;

    const Functions m_host;
};

} // namespace kestra::isis
