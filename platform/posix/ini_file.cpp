/*
 * Reads and edits INI files by loading all lines and locating one key among them. Each call that
 * reads or changes a value builds a new Lookup, so nothing is cached between calls. Reading takes
 * the value from the line found; write and remove change the lines and save the whole file through
 * replaceFile.
 */
#include "platform/ini_file.h"

#include "platform/files.h"
#include "platform/text.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace kestra::platform {
namespace {

constexpr std::string_view BLANKS = " \t\r";

std::string_view trimmedRight(std::string_view text) {
    // When all is blank, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(BLANKS) + 1);
}

std::string_view trimmed(std::string_view text) {
    return trimmedRight(text.substr(std::min(text.find_first_not_of(BLANKS), text.size())));
}

// The lines of a file, with the place where one key stands or would be added.
struct Lookup {
    // Stored trimmed, so a save also drops the indentation of lines that it does not otherwise
    // change.
    std::vector<std::string> lines;
    // One past the section's last line that is not empty, so a new key lands before the blank
    // lines that follow. For "[a]", "x=1", "", "[b]" and section a it is 2.
    std::optional<size_t> sectionEnd;
    std::optional<size_t> keyLine;

    Lookup(const std::filesystem::path& file, std::string_view section, std::string_view key) {
        // A file that cannot be read counts as empty, which lets write create a missing one.
        std::istringstream content(readFile(file).value_or(""));
        bool inSection = false;
        for (std::string raw; std::getline(content, raw);) {
            const std::string_view line = lines.emplace_back(trimmed(raw));
            // The header itself sets sectionEnd below, so only the first section of that name is
            // searched.
            if (line.starts_with('['))
                inSection = !sectionEnd && equalsIgnoringCase(trimmed(line.substr(1, line.rfind(']') - 1)), section);
            if (!inSection || line.empty())
                continue;
            sectionEnd = lines.size();
            const size_t equals = line.find('=');
            if (!keyLine && equals != line.npos && equalsIgnoringCase(trimmed(line.substr(0, equals)), trimmed(key)))
                keyLine = lines.size() - 1;
        }
    }

    auto at(size_t line) { return lines.begin() + static_cast<ptrdiff_t>(line); }

    bool save(const std::filesystem::path& file) const {
        std::string content;
        for (const auto& line : lines)
            content += line + "\r\n";
        return replaceFile(file, content);
    }
};

} // namespace

std::string IniFile::text(std::string_view section, std::string_view key, std::string_view fallback,
                          size_t maxLength) const {
    const Lookup lookup(m_file, section, key);
    std::string_view value = trimmedRight(fallback);
    if (lookup.keyLine) {
        const std::string_view line = lookup.lines[*lookup.keyLine];
        value = trimmed(line.substr(line.find('=') + 1));
    }
    // The size check keeps a lone quote character from counting as a pair. The fallback loses its
    // quotes here too.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, maxLength));
}

int32_t IniFile::integer(std::string_view section, std::string_view key, int32_t fallback) const {
    // A missing key and an empty value both arrive as empty text.
    const std::string value = text(section, key);
    if (value.empty())
        return fallback;

    std::string_view digits = value;
    const bool negative = digits.starts_with('-');
    digits.remove_prefix(negative || digits.starts_with('+') ? 1 : 0);
    const bool hexadecimal = digits.starts_with("0x");
    digits.remove_prefix(hexadecimal ? 2 : 0);
    uint64_t number = 0;
    // Stops at the first character that is no digit, and leaves 0 if there was none or the number
    // exceeds 64 bits: "-12ab" gives -12, "0x1F" gives 31. The cast then keeps the low 32 bits, so
    // "4294967295" gives -1.
    std::from_chars(digits.data(), digits.data() + digits.size(), number, hexadecimal ? 16 : 10);
    return static_cast<int32_t>(negative ? 0 - number : number);
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) const {
    Lookup lookup(m_file, section, key);
    const std::string line = std::string(key).append("=").append(value);
    if (lookup.keyLine)
        lookup.lines[*lookup.keyLine] = line;
    else if (lookup.sectionEnd)
        lookup.lines.insert(lookup.at(*lookup.sectionEnd), line);
    else
        lookup.lines.insert(lookup.lines.end(), {std::string("[").append(section).append("]"), line});
    return lookup.save(m_file);
}

bool IniFile::remove(std::string_view section, std::string_view key) const {
    Lookup lookup(m_file, section, key);
    // A key that is already absent counts as removed, and the file is not touched.
    if (!lookup.keyLine)
        return true;
    lookup.lines.erase(lookup.at(*lookup.keyLine));
    return lookup.save(m_file);
}

} // namespace kestra::platform
