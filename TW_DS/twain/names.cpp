#include "TW_DS/twain/names.h"

#include "platform/text.h"

#include <kestra/twain_custom.h>

#include <algorithm>
#include <ostream>
#include <span>

namespace kestra::twain {
namespace {

struct Name {
    TW_UINT32 number;
    const char* text;
};

#define NAME(name, number) {number, #name},
constexpr Name RETURN_CODES[] = {TWAIN_RETURN_CODES(NAME)};
constexpr Name CONDITION_CODES[] = {TWAIN_CONDITION_CODES(NAME)};
constexpr Name DATA_GROUPS[] = {TWAIN_DATA_GROUPS(NAME)};
constexpr Name DATA_ARGUMENT_TYPES[] = {TWAIN_DATA_ARGUMENT_TYPES(NAME)};
constexpr Name MESSAGES[] = {TWAIN_MESSAGES(NAME)};
constexpr Name CAPABILITIES[] = {TWAIN_CAPABILITIES(NAME) KESTRA_TWAIN_CAPABILITIES(NAME)};
constexpr Name CONTAINER_TYPES[] = {TWAIN_CONTAINER_TYPES(NAME)};
constexpr Name ITEM_TYPES[] = {TWAIN_ITEM_TYPES(NAME)};
constexpr Name IMAGE_INFOS[] = {TWAIN_IMAGE_INFOS(NAME) KESTRA_TWAIN_IMAGE_INFOS(NAME)};
constexpr Name DEVICE_EVENTS[] = {TWAIN_DEVICE_EVENTS(NAME) KESTRA_TWAIN_DEVICE_EVENTS(NAME)};
#undef NAME

constexpr Name STAGES[] = {
    {1, "TWST_PRESESSION"}, {2, "TWST_DSMLOADED"}, {3, "TWST_DSMOPEN"},   {4, "TWST_DSOPEN"},
    {5, "TWST_DSCONFIG"},   {6, "TWST_DSENABLED"}, {7, "TWST_XFERREADY"}, {8, "TWST_XFERRING"},
};

std::string nameIn(std::span<const Name> names, TW_UINT32 number) {
    const auto found = std::ranges::find(names, number, &Name::number);
    return found != names.end() ? found->text : platform::formatText("ID<0x%x>", number);
}

std::string textAt(TW_UINTPTR address, size_t limit) {
    const auto* text = reinterpret_cast<const char*>(address);
    if (!text)
        return "Error: string is null";
    size_t length = 0;
    while (length < limit && text[length] != '\0')
        ++length;
    return {text, length};
}

} // namespace

std::string twrcName(TW_UINT16 returnCode) {
    return nameIn(RETURN_CODES, returnCode);
}

std::string twccName(TW_UINT16 conditionCode) {
    return nameIn(CONDITION_CODES, conditionCode);
}

std::string dgName(TW_UINT32 dataGroup) {
    return nameIn(DATA_GROUPS, dataGroup);
}

std::string datName(TW_UINT16 dataArgumentType) {
    return nameIn(DATA_ARGUMENT_TYPES, dataArgumentType);
}

std::string msgName(TW_UINT16 message) {
    return nameIn(MESSAGES, message);
}

std::string capName(TW_UINT16 capability) {
    return nameIn(CAPABILITIES, capability);
}

std::string twonName(TW_UINT16 containerType) {
    return nameIn(CONTAINER_TYPES, containerType);
}

std::string twtyName(TW_UINT16 itemType) {
    return nameIn(ITEM_TYPES, itemType);
}

std::string tweiName(TW_UINT16 imageInfo) {
    return nameIn(IMAGE_INFOS, imageInfo);
}

std::string twdeName(TW_UINT16 deviceEvent) {
    return nameIn(DEVICE_EVENTS, deviceEvent);
}

std::string twstName(int stage) {
    return nameIn(STAGES, static_cast<TW_UINT32>(stage));
}

std::string itemToString(TW_UINT16 itemType, TW_UINTPTR item) {
    switch (itemType) {
    case TWTY_INT8:
    case TWTY_UINT8:
        return std::string(1, static_cast<char>(item));
    case TWTY_INT16:
        return std::to_string(static_cast<TW_INT16>(item));
    case TWTY_INT32:
        return std::to_string(static_cast<TW_INT32>(item));
    case TWTY_UINT16:
    case TWTY_BOOL:
        return std::to_string(static_cast<TW_UINT16>(item));
    case TWTY_UINT32:
        return std::to_string(static_cast<TW_UINT32>(item));
    case TWTY_STR32:
        return textAt(item, sizeof(TW_STR32) - 1);
    case TWTY_STR64:
        return textAt(item, sizeof(TW_STR64) - 1);
    case TWTY_STR128:
        return textAt(item, sizeof(TW_STR128) - 1);
    case TWTY_STR255:
        return textAt(item, sizeof(TW_STR255) - 1);
    case TWTY_STR1024:
        return textAt(item, sizeof(TW_STR1024) - 1);
    case TWTY_HANDLE:
        return textAt(item, std::string::npos);
    default:
        return "Error type " + std::to_string(itemType);
    }
}

std::ostream& operator<<(std::ostream& stream, TwainResult result) {
    return stream << twrcName(result.code) << " / " << twccName(result.condition);
}

} // namespace kestra::twain
