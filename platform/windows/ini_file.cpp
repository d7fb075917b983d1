/*
 * Reads and writes INI values through Windows' profile functions, which take the file by name on
 * each call, so no handle is kept between calls.
 */
#include "platform/ini_file.h"

#include "platform/windows/code_page.h"

namespace kestra::platform {

std::string IniFile::text(std::string_view section, std::string_view key, std::string_view fallback,
                          size_t maxLength) const {
    // The extra character is for the NUL, which the returned count leaves out. A longer value is
    // cut to maxLength characters.
    std::wstring value(maxLength + 1, L'\0');
    value.resize(GetPrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), widen(fallback).c_str(),
                                          value.data(), static_cast<DWORD>(value.size()), m_file.c_str()));
    return narrow(value);
}

int32_t IniFile::integer(std::string_view section, std::string_view key, int32_t fallback) const {
    // The function returns an unsigned number; the cast restores the sign, so 4294967291 becomes
    // -5.
    return static_cast<int32_t>(
        GetPrivateProfileIntW(widen(section).c_str(), widen(key).c_str(), fallback, m_file.c_str()));
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) const {
    return WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), widen(value).c_str(), m_file.c_str());
}

bool IniFile::remove(std::string_view section, std::string_view key) const {
    // A null value deletes the key, whereas write() with an empty text keeps the key without a
    // value.
    return WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), nullptr, m_file.c_str());
}

} // namespace kestra::platform
