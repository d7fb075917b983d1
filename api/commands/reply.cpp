#include "api/commands/reply.h"

#include <kestra/api.h>

#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace kestra::api {
namespace {

using enum Reply::Kind;

struct Word {
    std::string_view keyword;
    Reply::Kind kind;
};

// The commands that are answered, by "_ack" or "_nack" behind their keyword, and what their "_ack" is.
constexpr Word COMMANDS[] = {
    {"connect", ConnectAck},
    {"disconnect", Ack},
    {"settime", Ack},
    {"ready", Ack},
    {"notready", Ack},
    {"setsheets", Ack},
    {"start", Ack},
    {"pause", Ack},
    {"brake", Ack},
    {"continue", Ack},
    {"switch_inhopper", Ack},
    {"switch_inhopper_r", Ack},
    {"switch_inhopper_l", Ack},
    {"switch_outhopper", Ack},
    {"switch_outhopper_down", Ack},
    {"switch_outhopper_up", Ack},
    {"switch_rear", Ack},
    {"switch_torear", Ack},
    {"switch_tofront", Ack},
    {"getversion", TextAck},
    {"getversionconfig", TextAck},
    {"getserviceparam", TextAck},
    {"getusercurrent", TextAck},
    {"config", Ack},
    {"getconfig", TextAck},
    {"getconfigdefault", TextAck},
    {"getnameremote", TextAck},
    {"configselection", ListAck},
    {"selectconfig", Ack},
    {"editconfig", EditAck},
    {"setcounter", Ack},
};

// What the scanner says of its own accord. "ping" never gets this far.
constexpr Word NOTICES[] = {
    {"available", Available},
    {"state", State},
    {"feeder_loaded", FeederLoaded},
    {"next_feeder_loaded", NextFeederLoaded},
    {"feeder_side", FeederSide},
    {"iccFront", IccFront},
    {"iccBack", IccBack},
    {"error ", Error},
    {"data_map ", DataMap},
    {"data_begin ", DataBegin},
    {"data ", Data},
    {"data_end ", DataEnd},
    {"set_ack", TransferAck},
    {"get_ack", TransferAck},
};

// A keyword that is written with its blank has brought its separator along.
Reply replyAfter(std::string_view text, size_t keywordLength, Reply::Kind kind, std::string_view command = {}) {
    const size_t start = keywordLength + (text[keywordLength - 1] == ' ' ? 0 : 1);
    const bool hasRest = start <= text.size();
    return {kind, text, command, hasRest ? text.substr(start) : "", hasRest};
}

uint32_t leadingNumber(std::string_view text) {
    constexpr long long LARGEST = std::numeric_limits<uint32_t>::max();
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 0);
    return static_cast<uint32_t>(value > LARGEST || value < -LARGEST ? LARGEST : value);
}

} // namespace

Reply Reply::recognise(std::string_view text) {
    for (const auto& [keyword, kind] : NOTICES) {
        if (text.starts_with(keyword))
            return replyAfter(text, keyword.size(), kind);
    }
    for (const auto& [keyword, kind] : COMMANDS) {
        if (!text.starts_with(keyword))
            continue;
        const Word endings[] = {{kind == TextAck || kind == ListAck ? "_ack " : "_ack", kind}, {"_nack", Nack}};
        for (const Word& ending : endings) {
            if (text.substr(keyword.size()).starts_with(ending.keyword))
                return replyAfter(text, keyword.size() + ending.keyword.size(), ending.kind, keyword);
        }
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
