/*
 * Builds log texts from a file's details and a system error code. FileVersionLine looks the file
 * up first and, if that fails, returns an empty text even when an error code was given; otherwise
 * it ends its line with what SystemErrorText makes of the code.
 */
#include "isis/common/file_version_line.h"

#include "platform/diagnostics.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kestra::isis {
namespace {

// Counts the version alone, without the "FileVersion: " label in front of it.
constexpr size_t MAX_VERSION_LENGTH = 115;
constexpr size_t MAX_MESSAGE_LENGTH = 80;
constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

std::string FileVersionLine(std::string_view path, uint32_t systemError) {
    const auto info = platform::FileInfo::of(platform::toPath(path));
    if (!info)
        return {};

    const std::string version = info->version ? "FileVersion: " + info->version->substr(0, MAX_VERSION_LENGTH) : "";
    const auto& date = info->lastWritten;
    // The month runs from 1 to 12, hence the minus 1 for the table. A missing version or error
    // text leaves its blanks in the line.
    return platform::formatText("%s %s %2u.%s.%4d %s\r\n", std::string(path).c_str(), version.c_str(),
                                static_cast<unsigned>(date.day()), MONTHS[static_cast<unsigned>(date.month()) - 1],
                                static_cast<int>(date.year()), SystemErrorText(systemError).c_str());
}

std::string SystemErrorText(uint32_t systemError) {
    if (systemError == 0)
        return {};

    std::string message = platform::systemMessage(systemError).substr(0, MAX_MESSAGE_LENGTH);
    // Line ends within the message would break up the log line, so every byte outside printable
    // ASCII becomes a blank.
    std::ranges::replace_if(
        message, [](unsigned char c) { return c < ' ' || c > '~'; }, ' ');
    // Codes from 0x80000000 up appear negative: 0x80004005 is logged as (-2147467259).
    const auto code = static_cast<int>(systemError);
    return message.empty() ? platform::formatText("(%d)", code)
                           : platform::formatText("(%d) '%s'", code, message.c_str());
}

} // namespace kestra::isis
