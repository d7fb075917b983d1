#include "api/commands/reply.h"

#include <kestra/api.h>

#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace kestra::api {
namespace {

using enum Reply::Kind;

// A notice is known by its keyword, and some only with a blank behind it.
struct Notice {
    std::string_view keyword;
    Reply::Kind kind;
    bool blank = false;
};

constexpr bool BLANK = true;

// What the scanner says of its own accord. "ping" never gets this far. The scanner's files come in the messages in
// which the host sends its own.
constexpr Notice NOTICES[] = {
    {"available", Available},
    {"state", State},
    {"feeder_loaded", FeederLoaded},
    {"next_feeder_loaded", NextFeederLoaded},
    {"feeder_side", FeederSide},
    {"iccFront", IccFront},
    {"iccBack", IccBack},
    {"error", Error, BLANK},
    {keyword(Command::DataMap), DataMap, BLANK},
    {keyword(Command::DataBegin), DataBegin, BLANK},
    {keyword(Command::Data), Data, BLANK},
    {keyword(Command::DataEnd), DataEnd, BLANK},
    {"set_ack", TransferAck},
    {keyword(Command::GetAck), TransferAck},
};

// The reply, if the text begins with the keyword, its ending and the blank where one is required. The rest begins
// behind one separator.
std::optional<Reply> replyIf(std::string_view text, std::string_view keyword, std::string_view ending, bool blank,
                             Reply::Kind kind, std::optional<Command> command = {}) {
    if (!text.starts_with(keyword) || !text.substr(keyword.size()).starts_with(ending))
        return std::nullopt;
    const size_t length = keyword.size() + ending.size();
    if (blank && !text.substr(length).starts_with(' '))
        return std::nullopt;
    const size_t start = length + 1;
    const bool hasRest = start <= text.size();
    return Reply{kind, text, command, hasRest ? text.substr(start) : "", hasRest};
}

uint32_t leadingNumber(std::string_view text) {
    constexpr long long LARGEST = std::numeric_limits<uint32_t>::max();
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 0);
    return static_cast<uint32_t>(value > LARGEST || value < -LARGEST ? LARGEST : value);
}

} // namespace

Reply Reply::recognise(std::string_view text) {
    for (const auto& [keyword, kind, blank] : NOTICES) {
        if (auto reply = replyIf(text, keyword, "", blank, kind))
            return *reply;
    }
    for (const auto& [command, keyword, acknowledgement] : COMMAND_WORDS) {
        if (acknowledgement == Acknowledgement::None)
            continue;
        const bool payload = acknowledgement == Acknowledgement::Text || acknowledgement == Acknowledgement::List;
        if (auto reply = replyIf(text, keyword, ACK, payload, Ack, command))
            return *reply;
        if (auto reply = replyIf(text, keyword, NACK, false, Nack, command))
            return *reply;
    }
    return {.text = text};
}

uint32_t Reply::number() const {
    return leadingNumber(rest);
}

std::array<int64_t, 3> Reply::integers() const {
    std::array<int64_t, 3> values{};
    std::istringstream items{std::string(rest)};
    for (int64_t& value : values)
        items >> value;
    return values;
}

uint32_t Reply::refusalCode() const {
    const size_t blank = text.find(' ');
    const uint32_t code = blank == text.npos ? 0 : leadingNumber(text.substr(blank));
    return code >= ERR_SCANNER_NOTCONNECTED && code <= ERR_SCANNER_LAST ? code : uint32_t{ERR_ANSWER};
}

} // namespace kestra::api
