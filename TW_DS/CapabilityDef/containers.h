// TWAIN containers in the manager's memory: reading the application's, and building the answers.
#pragma once

#include "TW_DS/CapabilityDef/item_type.h"
#include "TW_DS/manager/memory_interface.h"
#include "TW_DS/twain/result.h"

#include <optional>
#include <type_traits>
#include <vector>

namespace kestra::twain {

template <class T>
struct Bounds {
    T min;
    T max;
    T step = 1;
};

// The container that the application sent, locked while this lives.
template <class T>
class ReceivedContainer {
public:
    // A handle does not tell its block's size, so NumItems cannot be checked. No capability has use for more items
    // than this, and a greater count is taken for garbage.
    static constexpr uint32_t MAX_ITEMS = 4096;

    ReceivedContainer(MemoryInterface& memory, const TW_CAPABILITY& capability, ItemType<T> type)
        : m_block(memory, capability.hContainer), m_type(type) {}

    // Null if the handle could not be locked.
    const void* address() const { return m_block.data(); }

    // The container was locked and holds items of the expected type. Only then may items be read.
    bool usable() const { return m_block && field<TW_UINT16>(0) == m_type.twty; }

    template <class Field>
    Field field(size_t offset) const {
        return load<Field>({m_block.data() + offset, sizeof(Field)}, 0);
    }

    T item(size_t offset) const { return m_type.read({m_block.data() + offset, m_type.size}); }

    // The list of a TW_ARRAY or TW_ENUMERATION, which begins at `offset`.
    std::optional<std::vector<T>> items(size_t offset) const;

private:
    LockedBlock m_block;
    ItemType<T> m_type;
};

// Each builder sets ConType and hContainer. The new container is the application's. Without memory, or when the new
// block cannot be locked, hContainer is null and the answer is TWCC_LOWMEMORY.
template <class T>
struct ContainerBuilder {
    MemoryInterface& memory;
    TW_CAPABILITY& capability;
    ItemType<T> type;

    TwainResult buildOneValue(const T& value) const;
    TwainResult buildArray(const std::vector<T>& values) const;
    // A current or default value that is not in the list gets the index NumItems.
    TwainResult buildEnumeration(const std::vector<T>& values, const T& current, const T& defaultValue) const;
    TwainResult buildRange(const Bounds<T>& bounds, const T& current, const T& defaultValue) const
        requires std::is_arithmetic_v<T>;
};

// The answer to MSG_QUERYSUPPORT.
TwainResult buildSupportMask(MemoryInterface& memory, TW_CAPABILITY& capability, TW_UINT16 mask);

} // namespace kestra::twain
