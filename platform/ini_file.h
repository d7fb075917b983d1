#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestra::platform {

// An INI file by the rules of Windows' private-profile functions: names match in any case, and a value loses the
// blanks and then one pair of quotes around it. Every call goes to the file.
class IniFile {
public:
    explicit IniFile(std::filesystem::path file) : m_file(std::move(file)) {}

    // `fallback`, less its trailing blanks, stands in for a missing key. Longer values are cut to `maxLength`.
    std::string text(std::string_view section, std::string_view key, std::string_view fallback = {},
                     size_t maxLength = 32767) const;

    // The number that the value begins with, decimal or after "0x" hexadecimal, or else 0. `fallback` stands in for a
    // missing key and for an empty value.
    int32_t integer(std::string_view section, std::string_view key, int32_t fallback) const;

    // These create the file and the section when they need them, but not the folder. They tell whether they succeeded.
    bool write(std::string_view section, std::string_view key, std::string_view value) const;
    bool remove(std::string_view section, std::string_view key) const;

    const std::filesystem::path& path() const { return m_file; }

private:
    std::filesystem::path m_file;
};

} // namespace kestra::platform
