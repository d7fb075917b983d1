/*
 * Translates between values and TWAIN containers in the manager's memory. Each builder sizes a
 * Draft, writes counts and items at the offsets of the TWAIN struct, and ends in handOver, which
 * allocates the block, copies the bytes and fills in the capability. In the other direction, items
 * copies a list out of the application's block, and the caller must have found the container
 * usable first.
 */
#include "TW_DS/CapabilityDef/containers.h"

#include "TW_DS/CapabilityDef/value_list.h"
#include "TW_DS/log.h"
#include "TW_DS/twain/names.h"

#include <cstddef>

namespace kestra::twain {

namespace {

// Draft::list and ReceivedContainer::items use TW_ARRAY's offset of NumItems for enumerations as
// well, which works only while the two structs agree.
static_assert(offsetof(TW_ARRAY, NumItems) == offsetof(TW_ENUMERATION, NumItems));

// A container is put together here, zero-filled, and then copied into the manager's memory in one piece.
template <class T>
class Draft {
public:
    // The item type is the first field of each container built here, so it can be written before
    // the kind of container is known.
    Draft(ItemType<T> type, size_t size) : m_type(type), m_bytes(size) { store(m_bytes, 0, type.twty); }

    void count(size_t offset, size_t value) { store(m_bytes, offset, static_cast<TW_UINT32>(value)); }

    void item(size_t offset, const T& value) { m_type.write(std::span(m_bytes).subspan(offset), value); }

    // Items are packed without gaps: with 2-byte items, the third one lies at `offset` + 4. The
    // draft must have been sized for all of them.
    void list(size_t offset, const std::vector<T>& values) {
        count(offsetof(TW_ARRAY, NumItems), values.size());
        for (size_t i = 0; i < values.size(); ++i)
            item(offset + i * m_type.size, values[i]);
    }

    TwainResult handOver(MemoryInterface& memory, TW_CAPABILITY& capability, TW_UINT16 containerType) const {
        capability.ConType = containerType;
        capability.hContainer = memory.alloc(static_cast<TW_UINT32>(m_bytes.size()));
        if (capability.hContainer == nullptr)
            return failure(TWCC_LOWMEMORY);
        // The lock lasts until the end of this if statement, so it is gone before the block is
        // freed below.
        if (const LockedBlock block(memory, capability.hContainer); block) {
            std::memcpy(block.data(), m_bytes.data(), m_bytes.size());
            return success();
        }
        if (containerType == TWON_ENUMERATION)
            logError("Could not lock enumeration container");
        // The application never learns of this block, so it has to be freed here. The null handle
        // shows that there is nothing to release.
        memory.free(capability.hContainer);
        capability.hContainer = nullptr;
        return failure(TWCC_LOWMEMORY);
    }

private:
    ItemType<T> m_type;
    std::vector<uint8_t> m_bytes;
};

} // namespace

template <class T>
std::optional<std::vector<T>> ReceivedContainer<T>::items(size_t offset) const {
    const auto count = field<TW_UINT32>(offsetof(TW_ARRAY, NumItems));
    // Tested before any item is read, because a garbage count would send the loop far beyond the
    // block. 4096 items still pass, 4097 do not.
    if (count > MAX_ITEMS)
        return std::nullopt;
    std::vector<T> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(item(offset + i * m_type.size));
    return values;
}

template <class T>
TwainResult ContainerBuilder<T>::buildOneValue(const T& value) const {
    // The item starts inside the struct, at Item. Adding its full size leaves room for text that
    // is longer than that field.
    Draft draft(type, sizeof(TW_ONEVALUE) + type.size);
    draft.item(offsetof(TW_ONEVALUE, Item), value);
    return draft.handOver(memory, capability, TWON_ONEVALUE);
}

template <class T>
TwainResult ContainerBuilder<T>::buildArray(const std::vector<T>& values) const {
    Draft draft(type, sizeof(TW_ARRAY) + values.size() * type.size);
    draft.list(offsetof(TW_ARRAY, ItemList), values);
    return draft.handOver(memory, capability, TWON_ARRAY);
}

template <class T>
TwainResult ContainerBuilder<T>::buildEnumeration(const std::vector<T>& values, const T& current,
                                                  const T& defaultValue) const {
    constexpr bool IS_TEXT = std::is_same_v<T, std::string>;
    logDebug(IS_TEXT ? "Getting != twon" : "Getting == twon");

    Draft draft(type, sizeof(TW_ENUMERATION) + values.size() * type.size);
    // With the values 1, 2, 4 a current value of 2 gives index 1, while 8, which is not listed,
    // gives 3.
    draft.count(offsetof(TW_ENUMERATION, CurrentIndex), indexOf(values, current));
    draft.count(offsetof(TW_ENUMERATION, DefaultIndex), indexOf(values, defaultValue));
    draft.list(offsetof(TW_ENUMERATION, ItemList), values);

    const TwainResult result = draft.handOver(memory, capability, TWON_ENUMERATION);
    if (result.failed())
        return result;
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string text = type.itemToString(values[i]);
        // For text, the part after the arrow is cut to one character less than the item size,
        // which leaves a place for the terminator.
        logDebug("Creating ", i, ": ", text, IS_TEXT ? "-> " + text.substr(0, type.size - 1) : "", " (",
                 twtyName(type.twty), ", s: ", type.size, ")");
    }
    return result;
}

template <class T>
TwainResult ContainerBuilder<T>::buildRange(const Bounds<T>& bounds, const T& current, const T& defaultValue) const
    requires std::is_arithmetic_v<T>
{
    // The range fields have a fixed width. A shorter item fills only the start of its field, and
    // the rest stays zero from the draft.
    Draft draft(type, sizeof(TW_RANGE));
    draft.item(offsetof(TW_RANGE, MinValue), bounds.min);
    draft.item(offsetof(TW_RANGE, MaxValue), bounds.max);
    draft.item(offsetof(TW_RANGE, StepSize), bounds.step);
    draft.item(offsetof(TW_RANGE, DefaultValue), defaultValue);
    draft.item(offsetof(TW_RANGE, CurrentValue), current);
    return draft.handOver(memory, capability, TWON_RANGE);
}

TwainResult buildSupportMask(MemoryInterface& memory, TW_CAPABILITY& capability, TW_UINT16 mask) {
    // No extra room is needed here, since a 4-byte item fits the Item field exactly.
    Draft draft(item::INT32, sizeof(TW_ONEVALUE));
    draft.item(offsetof(TW_ONEVALUE, Item), mask);
    return draft.handOver(memory, capability, TWON_ONEVALUE);
}

template class ReceivedContainer<Number>;
template class ReceivedContainer<float>;
template class ReceivedContainer<std::string>;
template class ReceivedContainer<TW_HANDLE>;

// The requires clause keeps buildRange out of the text and handle versions.
template struct ContainerBuilder<Number>;
template struct ContainerBuilder<float>;
template struct ContainerBuilder<std::string>;
template struct ContainerBuilder<TW_HANDLE>;

} // namespace kestra::twain
