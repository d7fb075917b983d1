/*
 * Formats each log line in a buffer on the stack and passes it to the host's logPrintf. The two
 * variadic entries return early while the log is off, choose a prefix and share write, which adds
 * the text and the line end. LogProfileText cuts a profile into sections by counting opening
 * parentheses against a fixed table and sends each one through untimed.
 */
#include "isis/bridge/bridge_log.h"

#include "platform/clock.h"

#include <cstdio>
#include <cstring>

namespace kestra::isis {
namespace {

// Sections are found by position, not by name: order and counts must follow the parentheses of the
// text, or the lines after a wrong entry are mislabelled.
struct ProfileSection {
    int groups; // how many opening parentheses it spans
    const char* name;
};

// clang-format off
constexpr ProfileSection PROFILE_SECTIONS[] = {
    {1, "Profile"}, {1, "General"}, {3, "ImagePresettings"}, {9, "FilterSettings"}, {1, "Resolution"},
    {1, "DeleteImage"},
    {2, "Side Front"}, {1, "StreamColor"}, {1, "StreamGray"}, {1, "StreamBitonal"}, {1, "StreamControl"},
    {1, "StreamBlankPageDetection"},
    {1, "Side Back"}, {1, "StreamColor"}, {1, "StreamGray"}, {1, "StreamBitonal"}, {1, "StreamControl"},
    {1, "StreamBlankPageDetection"},
    {2, "Paper"}, {1, "Scanner"}, {2, "Counter 0"}, {1, "Counter 1"}, {1, "Counter 2"}, {1, "Counter 3"},
    {3, "Annotations Front"}, {1, "Annotations Back"}, {4, "Bates Front"}, {3, "Bates Back"}, {99, "Interfacing"},
};
// clang-format on

constexpr int FIRST_DEPTH = 2;
constexpr int MAX_DEPTH = 19;
constexpr size_t MAX_SECTION_LENGTH = 1023;

// The index is 64 bits wide so that an unsigned state and a negative scan status both arrive
// unchanged: a status of 3 gives 'd', one of -5 gives 'e'.
char letterAt(std::string_view letters, int64_t index, char otherwise) {
    return index >= 0 && index < std::ssize(letters) ? letters[static_cast<size_t>(index)] : otherwise;
}

} // namespace

void BridgeLog::operator()(const char* format, ...) const noexcept {
    if (!enabled())
        return;

    const auto now = platform::LocalTime::now();
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%02d:%02d:%02d.%03d [%c%c%c] ", now.hour, now.minute, now.second,
                  now.millisecond(), letterAt("ORN?S", m_state.scannerState, '?'),
                  letterAt("ibrd", m_state.scanStatus, 'e'), m_state.scannerSideProfile ? 'o' : 'w');
    va_list arguments;
    va_start(arguments, format);
    write(prefix, format, arguments);
    va_end(arguments);
}

void BridgeLog::untimed(const char* format, ...) const noexcept {
    if (!enabled())
        return;

    va_list arguments;
    va_start(arguments, format);
    write("++ ", format, arguments);
    va_end(arguments);
}

void BridgeLog::write(const char* prefix, const char* format, va_list arguments) const {
    constexpr std::string_view LINE_END = "\r\n";
    char line[MAX_LINE_LENGTH + 1];
    const size_t start = std::string_view(prefix).copy(line, MAX_LINE_LENGTH);
    std::vsnprintf(line + start, sizeof line - start, format, arguments);

    const size_t length = std::strlen(line);
    // In a full line of 2047 characters the line end goes to index 2045 and replaces the last two,
    // which leaves room for the terminator.
    if (LINE_END.find(line[length - 1]) == LINE_END.npos)
        platform::copyText(std::span(line).subspan(std::min(length, MAX_LINE_LENGTH - LINE_END.size())), LINE_END);
    m_block.logPrintf("%s", line);
}

void BridgeLog::LogProfileText(std::string_view text) const {
    if (!enabled())
        return;

    const ProfileSection* section = PROFILE_SECTIONS;
    size_t start = 0;
    int groups = 0;
    int depth = FIRST_DEPTH;
    int indentation = 0;
    const auto writeUpTo = [&](size_t end) {
        untimed(" %-24s %*s %.*s", section->name, indentation, "",
                static_cast<int>(std::min(end - start, MAX_SECTION_LENGTH)), text.data() + start);
    };

    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == ')')
            depth = std::max(depth - 1, 0);
        if (text[at] != '(')
            continue;
        depth = std::min(depth + 1, MAX_DEPTH);
        // With counts of 1, 1 and 3, the second parenthesis closes Profile, the third closes
        // General and the sixth closes ImagePresettings. The last entry takes whatever remains.
        if (++groups > section->groups && section + 1 != std::end(PROFILE_SECTIONS)) {
            writeUpTo(at);
            ++section;
            start = at;
            groups = 1;
            indentation = depth;
        }
    }
    writeUpTo(text.size());
}

} // namespace kestra::isis
