#pragma once

#include "TW_DS/twain/twain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace kestra::twain {

// The manager's memory, in which everything travels that the source and the application hand each other. A handle is
// not an address, and a new block is not zeroed.
class MemoryInterface {
public:
    virtual TW_HANDLE alloc(TW_UINT32 size) = 0; // null when there is no memory
    virtual TW_MEMREF lock(TW_HANDLE handle) = 0;
    virtual void unlock(TW_HANDLE handle) = 0;
    virtual void free(TW_HANDLE handle) = 0;

protected:
    ~MemoryInterface() = default;
};

// Keeps somebody's block locked. It is false for a null handle and when the block cannot be locked.
class LockedBlock {
public:
    LockedBlock(MemoryInterface& memory, TW_HANDLE handle)
        : m_memory(memory), m_handle(handle), m_data(handle ? static_cast<uint8_t*>(memory.lock(handle)) : nullptr) {}

    ~LockedBlock() {
        if (m_data)
            m_memory.unlock(m_handle);
    }

    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    explicit operator bool() const { return m_data != nullptr; }
    uint8_t* data() const { return m_data; }

private:
    MemoryInterface& m_memory;
    TW_HANDLE m_handle;
    uint8_t* m_data;
};

// A new block of `size` bytes for the application, written by `fill`, which gets them as a span and must write them
// all. Null when the block cannot be allocated or locked.
template <class Fill>
TW_HANDLE makeBlock(MemoryInterface& memory, size_t size, Fill&& fill) {
    struct Owner {
        MemoryInterface& memory;
        TW_HANDLE handle;

        ~Owner() {
            if (handle)
                memory.free(handle);
        }
    } owner{memory, memory.alloc(static_cast<TW_UINT32>(size))};

    const LockedBlock block(memory, owner.handle);
    if (!block)
        return nullptr;
    fill(std::span<uint8_t>(block.data(), size));
    return std::exchange(owner.handle, nullptr);
}

// A new block of `size` bytes that begins with `content`, which is no longer than that, and is zero behind it.
inline TW_HANDLE copyToBlock(MemoryInterface& memory, std::span<const std::byte> content, size_t size) {
    return makeBlock(memory, size, [&](std::span<uint8_t> bytes) {
        std::ranges::copy(content, std::as_writable_bytes(bytes).begin());
        std::ranges::fill(bytes.subspan(content.size()), 0);
    });
}

} // namespace kestra::twain
