/*
 * Turns a Container into the byte block that TWAIN prescribes for its kind, and back. encode and
 * decode walk the same layout in the same order: item type, a count for lists, two indexes for an
 * enumeration, then the items, little-endian and with no gaps in the header. LAYOUTS gives both
 * directions the size and form of an item, so a change there alters writing and reading together.
 * Texts behind TWTY_HANDLE items live in the TwainMemory that both are given.
 */
#include "tests/support/twain_container.h"

#include "TW_DS/twain/names.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <stdexcept>

namespace kestra::test {

using namespace kestra::twain;
namespace {

constexpr double FIX32_STEPS = 65536;
constexpr size_t RANGE_ITEMS = 5;

struct ItemLayout {
    TW_UINT16 type;
    size_t size;
    enum { SIGNED, UNSIGNED, FIXED_POINT, TEXT, HANDLE } form;
};

constexpr ItemLayout LAYOUTS[] = {
    {TWTY_INT8, 1, ItemLayout::SIGNED},
    {TWTY_INT16, 2, ItemLayout::SIGNED},
    {TWTY_INT32, 4, ItemLayout::SIGNED},
    {TWTY_UINT8, 1, ItemLayout::UNSIGNED},
    {TWTY_UINT16, 2, ItemLayout::UNSIGNED},
    {TWTY_UINT32, 4, ItemLayout::UNSIGNED},
    {TWTY_BOOL, 2, ItemLayout::UNSIGNED},
    {TWTY_FIX32, 4, ItemLayout::FIXED_POINT},
    {TWTY_STR32, sizeof(TW_STR32), ItemLayout::TEXT},
    {TWTY_STR64, sizeof(TW_STR64), ItemLayout::TEXT},
    {TWTY_STR128, sizeof(TW_STR128), ItemLayout::TEXT},
    {TWTY_STR255, sizeof(TW_STR255), ItemLayout::TEXT},
    {TWTY_HANDLE, sizeof(TW_HANDLE), ItemLayout::HANDLE},
};

const ItemLayout& layoutOf(TW_UINT16 type) {
    const auto found = std::ranges::find(LAYOUTS, type, &ItemLayout::type);
    if (found == std::end(LAYOUTS))
        throw std::runtime_error("No capability has items of type " + twtyName(type) + ".");
    return *found;
}

// In a list the items follow each other. Elsewhere each has a field of at least 32 bits.
size_t fieldSize(TW_UINT16 kind, const ItemLayout& layout) {
    // A TWTY_BOOL takes 2 bytes in a TWON_ARRAY but max(2, 4) = 4 in a TWON_ONEVALUE. decode reads
    // the first 2 of those and skips the rest.
    return kind == TWON_ARRAY || kind == TWON_ENUMERATION ? layout.size : std::max(layout.size, sizeof(TW_UINT32));
}

void append(std::vector<uint8_t>& block, uint64_t number, size_t size) {
    for (size_t byte = 0; byte < size; ++byte)
        block.push_back(static_cast<uint8_t>(number >> 8 * byte));
}

// Cuts a field off the front and moves the caller's view past it, so successive calls read
// successive fields. The length is checked here because first() and subspan() require it to fit.
std::span<const uint8_t> consume(std::span<const uint8_t>& block, size_t size) {
    if (block.size() < size)
        throw std::runtime_error("The container is too short.");
    const auto field = block.first(size);
    block = block.subspan(size);
    return field;
}

uint64_t unsignedIn(std::span<const uint8_t> field) {
    uint64_t number = 0;
    for (size_t byte = 0; byte < field.size(); ++byte)
        number |= uint64_t{field[byte]} << 8 * byte;
    return number;
}

int64_t signedIn(std::span<const uint8_t> field) {
    const size_t unusedBits = 64 - 8 * field.size();
    // The left shift brings the field's sign bit to bit 63, and the right shift copies it down
    // again: for the 2-byte field 0xFFFE both shifts are by 48, and the result is -2.
    return static_cast<int64_t>(unsignedIn(field) << unusedBits) >> unusedBits;
}

Item itemIn(std::span<const uint8_t> field, const ItemLayout& layout, TwainMemory& memory) {
    switch (layout.form) {
    case ItemLayout::SIGNED:
        return signedIn(field);
    case ItemLayout::FIXED_POINT:
        // Only the whole part has a sign, and the fraction is added to it. So -0.5 is stored as -1
        // and 32768, and read as -1 + 32768 / 65536.
        return signedIn(field.first(2)) + unsignedIn(field.last(2)) / FIX32_STEPS;
    case ItemLayout::TEXT:
        return std::string(field.begin(), std::ranges::find(field, 0));
    case ItemLayout::HANDLE:
        // Reading the text also frees its handle, so a block with TWTY_HANDLE items can be decoded
        // only once.
        return memory.takeText(reinterpret_cast<TW_HANDLE>(static_cast<uintptr_t>(unsignedIn(field))));
    default:
        return unsignedIn(field);
    }
}

} // namespace

Container Container::oneValue(TW_UINT16 itemType, Item item) {
    return {TWON_ONEVALUE, itemType, {std::move(item)}};
}

Container Container::array(TW_UINT16 itemType, Items items) {
    return {TWON_ARRAY, itemType, std::move(items)};
}

Container Container::enumeration(TW_UINT16 itemType, Items items, TW_UINT32 currentIndex, TW_UINT32 defaultIndex) {
    return {TWON_ENUMERATION, itemType, std::move(items), currentIndex, defaultIndex};
}

Container Container::range(TW_UINT16 itemType, Item minimum, Item maximum, Item step, Item defaultValue, Item current) {
    return {TWON_RANGE, itemType, {minimum, maximum, step, defaultValue, current}};
}

std::vector<uint8_t> encode(const Container& container, TwainMemory& memory, std::vector<TW_HANDLE>& handles) {
    std::vector<uint8_t> block;
    append(block, container.itemType, sizeof(TW_UINT16));
    if (container.kind == TWON_ARRAY || container.kind == TWON_ENUMERATION)
        append(block, container.items.size(), sizeof(TW_UINT32));
    if (container.kind == TWON_ENUMERATION) {
        append(block, container.currentIndex, sizeof(TW_UINT32));
        append(block, container.defaultIndex, sizeof(TW_UINT32));
    }

    const ItemLayout& layout = layoutOf(container.itemType);
    const size_t size = fieldSize(container.kind, layout);
    for (const Item& item : container.items) {
        if (layout.form == ItemLayout::TEXT) {
            std::string field = item.text();
            // Pads a short text with zeros and cuts a long one, which then has no terminating zero
            // in its field.
            field.resize(size);
            block.insert(block.end(), field.begin(), field.end());
        } else if (layout.form == ItemLayout::HANDLE) {
            append(block, reinterpret_cast<uintptr_t>(handles.emplace_back(memory.make(item.text()))), size);
        } else if (layout.form == ItemLayout::FIXED_POINT) {
            // Rounds once, to steps of 1/65536, and then splits: 1.5 becomes 98304 steps, written
            // as 1 and 32768. The right shift rounds down, so -0.5, or -32768 steps, gives the
            // whole part -1 and the fraction 32768.
            const long long steps = std::llround(item.number() * FIX32_STEPS);
            append(block, steps >> 16, sizeof(TW_INT16));
            append(block, steps, sizeof(TW_UINT16));
        } else {
            // A negative number wraps to 64 bits and so fills a padded field with its sign. A
            // number too large for the field loses its upper bits: 70000 as TWTY_UINT16 is written
            // as 4464.
            append(block, std::llround(item.number()), size);
        }
    }
    return block;
}

Container decode(TW_UINT16 kind, std::span<const uint8_t> block, TwainMemory& memory) {
    const auto next32 = [&] { return static_cast<TW_UINT32>(unsignedIn(consume(block, sizeof(TW_UINT32)))); };

    Container container{kind, static_cast<TW_UINT16>(unsignedIn(consume(block, sizeof(TW_UINT16))))};
    const size_t count = kind == TWON_ONEVALUE ? 1 : kind == TWON_RANGE ? RANGE_ITEMS : next32();
    if (kind == TWON_ENUMERATION) {
        container.currentIndex = next32();
        container.defaultIndex = next32();
    }

    const ItemLayout& layout = layoutOf(container.itemType);
    // The count is the source's claim, and no memory is reserved for it. If it is too high,
    // consume throws when the bytes run out; bytes left over after the last item are ignored.
    while (container.items.size() < count)
        container.items.push_back(itemIn(consume(block, fieldSize(kind, layout)).first(layout.size), layout, memory));
    return container;
}

std::ostream& operator<<(std::ostream& stream, const Item& item) {
    if (item.isText())
        return stream << std::quoted(item.text());
    return stream << platform::formatText("%.10g", item.number());
}

std::ostream& operator<<(std::ostream& stream, const Container& container) {
    stream << twonName(container.kind) << " of " << twtyName(container.itemType) << ':';
    for (const Item& item : container.items)
        stream << ' ' << item;
    if (container.kind == TWON_ENUMERATION)
        stream << ", current at " << container.currentIndex << ", default at " << container.defaultIndex;
    return stream;
}

} // namespace kestra::test
