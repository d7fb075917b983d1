/*
 * Looks numbers up in constant tables and answers the names that the log prints for them. A number
 * without a row is formatted into the text instead, so that it can still be read from the trace.
 */
#include "isis/shell/trace_names.h"

#include "isis/common/name_table.h"
#include "platform/text.h"

namespace kestra::isis {
namespace {

using platform::formatText;

// Stringizes the identifier itself, so a printed name cannot drift from the constant it stands
// for.
#define KESTRA_ROW(name, number) {number, #name},
// One tag has a name among the messages too.
constexpr NamedNumber MESSAGES[] = {KESTRA_ISIS_MESSAGES(KESTRA_ROW) KESTRA_ROW(TAG_IMAGEDELETED, TAG_IMAGEDELETED)};
constexpr NamedNumber TAGS[] = {KESTRA_ISIS_TAGS(KESTRA_ROW)};
#undef KESTRA_ROW

// The row for 0 gives a tag without a qualifier an empty ending instead of "[ 0]".
constexpr NamedNumber QUALIFIERS[] = {
    {0, ""}, {QUALIFIER_STEP, "_STEP"}, {QUALIFIER_HIGH, "_HIGH"}, {QUALIFIER_LOW, "_LOW"}};

constexpr NamedNumber TYPES[] = {{TYPE_BYTE, "BYTE"},
                                 {TYPE_ASCII, "ASCII"},
                                 {TYPE_SHORT, "SHORT"},
                                 {TYPE_LONG, "LONG"},
                                 {TYPE_RATIONAL, "RATIONAL"}};

struct FilteredMessage {
    uint32_t number;
    // The lowest filter value that drops the message.
    int32_t fromFilter;
};

// Filter 0 drops none of these, 1 drops the three PIX_CHOICE queries, and 2 drops all six.
constexpr FilteredMessage FILTERED[] = {
    {PIX_CHOICE_GET_COUNT, 1}, {PIX_CHOICE_GET_LONG, 1},  {PIX_CHOICE_GET_FLAGS, 1},
    {PIX_TAG_GET_LENGTH, 2},   {PIX_TAG_GET_LONG_DEF, 2}, {PIX_TAG_GET_TYPE, 2},
};

} // namespace

std::string MessageName(uint32_t message, int32_t filter) {
    // Only the low half selects the row, and it is also the part shown for an unknown message.
    const uint16_t number = lowHalf(message);
    if (const FilteredMessage* filtered = rowIn(FILTERED, number); filtered && filter >= filtered->fromFilter)
        return {};
    const char* name = nameIn(MESSAGES, number);
    return name ? name : formatText("Unknown Message %04X", number);
}

std::string TagName(Tag tag) {
    const char* name = nameIn(TAGS, tag);
    return name ? name : formatText("Unknown Tag %04x", tag);
}

// The low half, the tag itself, is ignored here. An argument of 0x00630102 gives "[99]" if no
// qualifier has the value 99.
std::string QualifierText(Param argument) {
    const char* name = nameIn(QUALIFIERS, highHalf(argument));
    return name ? name : formatText("[%2d]", highHalf(argument));
}

std::string TypeName(uint16_t type) {
    const char* name = nameIn(TYPES, type);
    return name ? name : formatText("(Type %d ?)", type);
}

} // namespace kestra::isis
