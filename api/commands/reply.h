// The vocabulary of the scanner's texts. Everything here is pure.
#pragma once

#include "api/commands/command.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestra::api {

struct Reply {
    enum class Kind {
        // Answers to commands: what an acknowledgement carries depends on its command
        Ack,
        Nack,

        // Notices
        Available,
        State,
        FeederLoaded,
        NextFeederLoaded,
        FeederSide,
        IccFront,
        IccBack,
        Error,

        // File transfer
        DataMap,
        DataBegin,
        Data,
        DataEnd,
        TransferAck,

        Unknown
    };

    Kind kind = Kind::Unknown;
    std::string_view text;          // the whole
    std::optional<Command> command; // of an answer: the command that it answers
    std::string_view rest;          // what follows the keyword and one separator
    bool hasRest = false;           // false when not even the separator is there

    // A text is known by how it begins, whatever follows. The result points into the text.
    static Reply recognise(std::string_view text);

    // The number that the rest begins with, in C's notation: "010" is 8. No digits give 0.
    uint32_t number() const;

    // The first three decimal numbers of the rest, with 0 for those that are missing.
    std::array<int64_t, 3> integers() const;

    // Of a refusal: the scanner's code, or ERR_ANSWER for anything that is none.
    uint32_t refusalCode() const;
};

} // namespace kestra::api
