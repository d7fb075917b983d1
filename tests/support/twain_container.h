// Capability containers as an application writes and reads them. None of this code is shared with the data source.
#pragma once

#include "TW_DS/twain/twain.h"
#include "tests/support/twain_memory.h"

#include <iosfwd>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace kestra::test {

// A number of any item type, or a text. A TWTY_HANDLE item is the text behind the handle.
class Item {
public:
    template <class Number>
        requires std::is_arithmetic_v<Number>
    Item(Number number) : m_value(static_cast<double>(number)) {}
    Item(std::string text) : m_value(std::move(text)) {}
    Item(const char* text) : m_value(text) {}

    bool operator==(const Item&) const = default;

    bool isText() const { return std::holds_alternative<std::string>(m_value); }
    double number() const { return std::get<double>(m_value); }
    const std::string& text() const { return std::get<std::string>(m_value); }

private:
    std::variant<double, std::string> m_value;
};

using Items = std::vector<Item>;

struct Container {
    // The items of a TWON_RANGE.
    enum RangeItem { MINIMUM, MAXIMUM, STEP, DEFAULT, CURRENT };

    TW_UINT16 kind = TWON_DONTCARE16;
    TW_UINT16 itemType = 0;
    Items items;
    TW_UINT32 currentIndex = 0; // of a TWON_ENUMERATION
    TW_UINT32 defaultIndex = 0;

    bool operator==(const Container&) const = default;

    static Container oneValue(TW_UINT16 itemType, Item item);
    static Container array(TW_UINT16 itemType, Items items);
    static Container enumeration(TW_UINT16 itemType, Items items, TW_UINT32 currentIndex, TW_UINT32 defaultIndex);
    static Container range(TW_UINT16 itemType, Item minimum, Item maximum, Item step, Item defaultValue, Item current);
};

// The block is no longer than it has to be. The handles made for TWTY_HANDLE items are added to `handles`.
std::vector<uint8_t> encode(const Container& container, TwainMemory& memory, std::vector<TW_HANDLE>& handles);

// Frees the handles of TWTY_HANDLE items. Throws if the block is too short for what it claims to hold.
Container decode(TW_UINT16 kind, std::span<const uint8_t> block, TwainMemory& memory);

std::ostream& operator<<(std::ostream& stream, const Item& item);
std::ostream& operator<<(std::ostream& stream, const Container& container);

} // namespace kestra::test
