/*
 * Keeps the blocks behind the handles that the source and the test exchange, and notes most misuse
 * as faults instead of failing at once. allocate and make store a block through add; lock and
 * unlock count its users, and under AddressSanitizer its bytes are accessible only while it is
 * locked. free or take ends a block's life, and takeFaults reports what is left as leaked. One
 * mutex guards the blocks, the faults and the failure counters.
 */
#include "tests/support/twain_memory.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) static_cast<void>(0)
#define ASAN_UNPOISON_MEMORY_REGION(address, size) static_cast<void>(0)
#endif

namespace kestra::test {
namespace {

constexpr uint8_t RUBBISH = 0xCD;

// Filling the whole of a large page would show in the benchmarks.
constexpr size_t MOST_RUBBISH = 1 << 20;

// With a count of 2, two calls pass, the third fails and clears the count, and the fourth passes
// again.
bool isDue(std::optional<size_t>& callsBeforeFailure) {
    if (!callsBeforeFailure || (*callsBeforeFailure)-- > 0)
        return false;
    callsBeforeFailure.reset();
    return true;
}

} // namespace

TW_HANDLE TwainMemory::allocate(size_t size) {
    const std::lock_guard guard(m_mutex);
    // The nothrow form makes a real shortage look like an injected one: a null handle, and no
    // exception through the source's code.
    Block block{std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]), size};
    if (isDue(m_allocationsBeforeFailure) || !block.bytes)
        return nullptr;
    std::fill_n(block.bytes.get(), std::min(size, MOST_RUBBISH), RUBBISH);
    return add(std::move(block));
}

void* TwainMemory::lock(TW_HANDLE handle) {
    const std::lock_guard guard(m_mutex);
    // The handle is checked first, so a wrong one does not use up a lock that failLock lets pass.
    Block* block = find(handle, "locked");
    if (!block || isDue(m_locksBeforeFailure))
        return nullptr;
    if (block->locks++ == 0)
        ASAN_UNPOISON_MEMORY_REGION(block->bytes.get(), block->size);
    return block->bytes.get();
}

void TwainMemory::unlock(TW_HANDLE handle) {
    const std::lock_guard guard(m_mutex);
    Block* block = find(handle, "unlocked");
    if (!block)
        return;
    if (block->locks == 0)
        m_faults.push_back("A block that was not locked was unlocked.");
    else if (--block->locks == 0)
        ASAN_POISON_MEMORY_REGION(block->bytes.get(), block->size);
}

void TwainMemory::free(TW_HANDLE handle) {
    const std::lock_guard guard(m_mutex);
    const Block* block = find(handle, "freed");
    if (block && block->locks > 0)
        m_faults.push_back("A block was still locked when it was freed.");
    // Erases a locked block too. For an unknown handle, find has noted the fault and this does
    // nothing.
    m_blocks.erase(handle);
}

TW_HANDLE TwainMemory::make(std::span<const uint8_t> bytes) {
    Block block{std::make_unique_for_overwrite<uint8_t[]>(bytes.size()), bytes.size()};
    std::ranges::copy(bytes, block.bytes.get());
    const std::lock_guard guard(m_mutex);
    return add(std::move(block));
}

TW_HANDLE TwainMemory::make(const std::string& text) {
    return make({reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1});
}

std::vector<uint8_t> TwainMemory::take(TW_HANDLE handle) {
    std::vector<uint8_t> bytes;
    {
        const std::lock_guard guard(m_mutex);
        const auto found = m_blocks.find(handle);
        if (found == m_blocks.end())
            throw std::runtime_error("The source handed out something that is no handle.");
        const Block& block = found->second;
        ASAN_UNPOISON_MEMORY_REGION(block.bytes.get(), block.size);
        bytes.assign(block.bytes.get(), block.bytes.get() + block.size);
    }
    // free locks the mutex again, and std::mutex is not recursive, so the guard above has to end
    // first. A block that the source left locked is noted as a fault here.
    free(handle);
    return bytes;
}

std::string TwainMemory::takeText(TW_HANDLE handle) {
    const std::vector<uint8_t> bytes = take(handle);
    const auto end = std::ranges::find(bytes, 0);
    if (end == bytes.end())
        throw std::runtime_error("The source handed out a text without an end.");
    return {bytes.begin(), end};
}

void TwainMemory::failAllocation(size_t successes) {
    const std::lock_guard guard(m_mutex);
    m_allocationsBeforeFailure = successes;
}

void TwainMemory::failLock(size_t successes) {
    const std::lock_guard guard(m_mutex);
    m_locksBeforeFailure = successes;
}

size_t TwainMemory::liveBlocks() const {
    const std::lock_guard guard(m_mutex);
    return m_blocks.size();
}

std::vector<std::string> TwainMemory::takeFaults() {
    const std::lock_guard guard(m_mutex);
    // Emptying the map means that each leak is reported once, and that a later use of such a
    // handle counts as a fault of its own.
    for (const auto& [handle, block] : std::exchange(m_blocks, {}))
        m_faults.push_back("A block of " + std::to_string(block.size) + " bytes was never freed.");
    return std::exchange(m_faults, {});
}

// Handles count down from the top of the address space, where using one as an address crashes.
TW_HANDLE TwainMemory::add(Block block) {
    ASAN_POISON_MEMORY_REGION(block.bytes.get(), block.size);
    // The counter only grows, so a freed handle is not given out again and its later use is
    // noticed. A count of 1 gives ~1, whose last byte is 0xFE.
    const auto handle = reinterpret_cast<TW_HANDLE>(~++m_handlesGivenOut);
    m_blocks.emplace(handle, std::move(block));
    return handle;
}

// Needs m_mutex held, as add does. The pointer it returns is valid until the block is erased.
TwainMemory::Block* TwainMemory::find(TW_HANDLE handle, const char* operation) {
    const auto found = m_blocks.find(handle);
    if (found != m_blocks.end())
        return &found->second;
    m_faults.push_back(std::string("Something that is no handle was ") + operation + ".");
    return nullptr;
}

} // namespace kestra::test
