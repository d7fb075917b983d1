#include "isis/shell/message_trace.h"

#include "isis/shell/texts.h"
#include "isis/shell/trace_names.h"
#include "platform/resources.h"
#include "platform/text.h"

#include <cstring>

namespace kestra::isis {
namespace {

using platform::formatText;

constexpr size_t MAX_TRACE_LENGTH = 255;
constexpr size_t MAX_RESULT_LENGTH = 120;
constexpr const char* NO_POINTER = "-NULL-";
constexpr const char* NO_VALUE = "----";

// Parameters have 32 bits in every ISIS host.
uint32_t word(Param value) {
    return static_cast<uint32_t>(value);
}

std::string decimal(Param value) {
    return std::to_string(static_cast<int32_t>(value));
}

std::string hexadecimal(Param value) {
    return formatText("%x", word(value));
}

std::string eightDigits(Param value) {
    return formatText("%08X", word(value));
}

std::string halves(Param value) {
    return formatText("%04X %04X", highHalf(value), lowHalf(value));
}

std::string nameOfTag(Param value) {
    return TagName(lowHalf(value));
}

std::string fraction(const Rational& value) {
    return decimal(value.numerator) + '/' + decimal(value.denominator);
}

// Nothing says that a host aligns its variables.
template <class Value, class Describe>
std::string valueAt(Param address, Describe describe, const char* none = NO_VALUE) {
    if (!address)
        return none;
    Value value;
    std::memcpy(&value, pointerOf<const void>(address), sizeof value);
    return describe(value);
}

std::string textAt(Param address, size_t maxLength = MAX_TRACE_LENGTH) {
    const char* text = pointerOf<const char>(address);
    return text ? std::string(text, strnlen(text, maxLength)) : NO_POINTER;
}

std::string quotedTextAt(Param address, size_t maxLength = MAX_TRACE_LENGTH) {
    return '\'' + textAt(address, maxLength) + '\'';
}

std::string DescribeDriverEntry(Param address) {
    const auto describe = [](const NextDriverEntry& driver) {
        return formatText("[C:%X M:%X D:%X H:%X]", word(toParam(driver.entry)), word(driver.reserved1),
                          word(toParam(driver.handle)), word(driver.reserved2));
    };
    return valueAt<NextDriverEntry>(address, describe, NO_POINTER);
}

struct Parts {
    std::string arguments;
    std::string returned; // shown behind "<="
    std::string given;    // shown behind "=>"
};

// The out-value at p2, which a message that failed has not written.
template <class Value, class Describe>
std::string answerOf(const AnsweredCall& call, Describe describe) {
    return !call.result.failed() ? valueAt<Value>(call.p2, describe) : "";
}

Parts decodeTagMessage(const AnsweredCall& call) {
    const auto [message, p1, p2, result] = call;
    const std::string tag = nameOfTag(p1) + QualifierText(p1);
    switch (lowHalf(message)) {
    case PIX_TAG_GET_LONG:
        return {tag, answerOf<uint32_t>(call, lowHalf(p1) == TAG_ALLTAGS ? nameOfTag : decimal)};
    case PIX_TAG_GET_LENGTH:
    case PIX_TAG_GET_LONG_DEF:
    case PIX_TAG_GET_LENGTH_DEF:
    case PIX_CHOICE_GET_LONG:
        return {tag, answerOf<uint32_t>(call, decimal)};
    case PIX_TAG_GET_RATIONAL:
    case PIX_TAG_GET_RATIONAL_DEF:
    case PIX_CHOICE_GET_RATIONAL:
        return {tag, answerOf<Rational>(call, fraction)};
    case PIX_TAG_GET_FLAGS:
    case PIX_CHOICE_GET_FLAGS:
        return {tag, answerOf<uint32_t>(call, hexadecimal)};
    case PIX_TAG_GET_TYPE:
        return {tag, answerOf<uint16_t>(call, TypeName)};
    case PIX_TAG_GET_AFFECTCOUNT:
    case PIX_CHOICE_GET_COUNT:
    case PIX_CHOICE_GET_ASCII_LEN:
        return {tag, answerOf<uint16_t>(call, decimal)};
    case PIX_TAG_GET_AFFECT:
        return {tag, answerOf<uint16_t>(call, nameOfTag)};
    case PIX_TAG_GET_ASCII:
    case PIX_TAG_GET_ASCII_DEF: // the qualifier is the size of the buffer
        return {tag, "", !result.failed() ? quotedTextAt(p2, highHalf(p1)) : ""};
    case PIX_CHOICE_GET_ASCII:
        return {tag, "", !result.failed() ? quotedTextAt(p2) : ""};
    case PIX_TAG_SET_ASCII:
        return {tag, "", quotedTextAt(p2)};
    case PIX_TAG_SET_LONG:
    case PIX_TAG_SET_LENGTH:
        return {tag, "", decimal(p2)};
    case PIX_TAG_SET_RATIONAL:
        return {tag, "", valueAt<Rational>(p2, fraction)};
    case PIX_TAG_SET_AFFECT:
        return {tag, "", nameOfTag(p2)};
    case PIX_TAG_SET_DEFAULT:
    case PIX_TAG_SAVE_VALUE:
    case PIX_TAG_FLUSH_VALUE:
    case PIX_TAG_RESTORE_VALUE:
        return {tag};
    default: // also the two FILEEX messages, whose parameters are a function and an opaque context
        return {formatText("%X,%X", word(p1), word(p2))};
    }
}

// The messages that define tags and choices, or handle many values at once.
Parts decodeTableMessage(const AnsweredCall& call) {
    const auto [message, p1, p2, result] = call;
    const auto choice = [&] { return formatText("(%04x)", lowHalf(call.p1)) + QualifierText(call.p1); };
    switch (lowHalf(message)) {
    case PIX_TAG_CREATE:
        return {formatText("(%04X) ?? %s %04X", word(p1), nameOfTag(p2).c_str(), highHalf(p2))};
    case PIX_TAG_SAVE_FILE:
    case PIX_TAG_RESTORE_FILE:
        return {quotedTextAt(p1) + ',' + quotedTextAt(p2)};
    case PIX_TAG_SET_AFFECTCOUNT:
        return {nameOfTag(p1), "", decimal(highHalf(p1))};
    case PIX_TAG_SET_LONG_MANY:
    case PIX_TAG_SET_SHORT_MANY:
    case PIX_TAG_SET_BYTE_MANY:
    case PIX_TAG_GET_LONG_MANY:
        return {formatText("%s*%d,%X", nameOfTag(p1).c_str(), highHalf(p1), word(p2))};
    case PIX_CHOICE_CREATE1:
        return {halves(p1) + ", " + halves(p2)};
    case PIX_CHOICE_CREATE2:
        return {formatText("(%04x) %s %04x", lowHalf(p1), TagName(highHalf(p1)).c_str(), word(p2))};
    case PIX_CHOICE_SET_LONG:
        return {choice(), "", decimal(p2)};
    case PIX_CHOICE_SET_RATIONAL:
        return {choice(), answerOf<uint32_t>(call, decimal)};
    case PIX_CHOICE_SET_ASCII:
        return {halves(p1) + ' ' + quotedTextAt(p2)};
    default:
        return decodeTagMessage(call);
    }
}

Parts decode(const AnsweredCall& call) {
    const auto [message, p1, p2, result] = call;
    switch (lowHalf(message)) {
    case PIX_DRV_HELPNAME:
    case PIX_DRV_LOADED:
    case PIX_DRV_EDRIVER:
    case PIX_DRV_ESTACK:
    case PIX_DRV_EPAGE:
    case PIX_DRV_EZONE:
    case PIX_DRV_NDATA:
        return {};
    case PIX_DRV_PERMS:
        return {textAt(p1)};
    case PIX_DRV_SETNEXT:
    case PIX_DRV_FORWARD:
        return {"=>" + DescribeDriverEntry(p1)};
    case PIX_DRV_GETNEXT:
    case PIX_DRV_NDRIVER:
    case PIX_DRV_NSTACK:
    case PIX_DRV_NPAGE:
    case PIX_DRV_NZONE:
        return {"=>" + DescribeDriverEntry(p2)};
    case PIX_DRV_CONFIGURE:
        return {hexadecimal(p1)};
    case PIX_DRV_SET_ERROR:
    case PIX_DRV_SET_HERROR:
        return {decimal(p1)};
    case PIX_DRV_GET_STRING:
        return {formatText("%d %04X", static_cast<int16_t>(highHalf(p1)), lowHalf(p1)),
                !result.failed() ? textAt(p2, ERROR_TEXT_SIZE) : ""};
    case PIX_DRV_GETINST:
        return {halves(p1) + ", " + eightDigits(p2) + '(' + answerOf<uint32_t>(call, eightDigits) + ')'};
    case PIX_DRV_SDRIVER:
        return {textAt(p1), "", hexadecimal(p2)};
    case PIX_DRV_DATA:
        return {halves(p1), "", hexadecimal(p2)};
    case PIX_DRV_STACK:
        return {hexadecimal(p1), answerOf<uint32_t>(call, hexadecimal)};
    case PIX_DRV_SENDPARAMS:
        return {hexadecimal(p1) + ',' + quotedTextAt(p2)};
    default:
        return decodeTableMessage(call);
    }
}

// The log is read by the maker's support, so its error texts are always the shell's English ones.
std::string ResultText(Status result) {
    if (!result.failed())
        return result ? hexadecimal(static_cast<Param>(result.word())) : ".";
    const auto error = static_cast<int16_t>(-result.errorNumber());
    const std::string text = formatText("Error: %d ", error) + ErrorTextFrom(platform::ownModuleHandle(), error);
    return text.substr(0, MAX_RESULT_LENGTH);
}

} // namespace

std::string MessageTrace(const AnsweredCall& call, int32_t filter) {
    const bool listsTags = lowHalf(call.message) == PIX_TAG_GET_LONG && lowHalf(call.p1) == TAG_ALLTAGS;
    const std::string name = listsTags ? "PIX_PARAM_GET_TAG" : MessageName(call.message, filter);
    if (name.empty())
        return {};

    const Parts parts = decode(call);
    std::string text = formatText("%-25s %-20s ", name.c_str(), parts.arguments.c_str());
    if (!parts.returned.empty())
        text += "<=" + parts.returned + ' ';
    else if (!parts.given.empty())
        text += "=>" + parts.given + ' ';
    return (text + ResultText(call.result)).substr(0, MAX_TRACE_LENGTH);
}

} // namespace kestra::isis
