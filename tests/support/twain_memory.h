#pragma once

#include "TW_DS/twain/twain.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestra::test {

// A TWAIN manager's memory at its least forgiving: a handle is no address and is never used twice, a new block holds
// rubbish, and under AddressSanitizer a block can only be touched while it is locked. Any thread may call.
class TwainMemory {
public:
    // What the source gets to call.
    TW_HANDLE allocate(size_t size);
    void* lock(TW_HANDLE handle);
    void unlock(TW_HANDLE handle);
    void free(TW_HANDLE handle);

    // The application's side. These are not affected by the failures below.
    TW_HANDLE make(std::span<const uint8_t> bytes);
    TW_HANDLE make(const std::string& text);     // with its NUL
    std::vector<uint8_t> take(TW_HANDLE handle); // frees the block; throws if there is none
    std::string takeText(TW_HANDLE handle);      // up to the first NUL; throws if there is none

    // Makes one call fail, after `successes` more have succeeded.
    void failAllocation(size_t successes = 0);
    void failLock(size_t successes = 0);

    size_t liveBlocks() const;

    // Every misuse so far, and every block that is still there. All of them are forgotten.
    std::vector<std::string> takeFaults();

private:
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
        int locks = 0;
    };

    TW_HANDLE add(Block block);
    Block* find(TW_HANDLE handle, const char* operation);

    mutable std::mutex m_mutex;
    std::map<TW_HANDLE, Block> m_blocks;
    uintptr_t m_handlesGivenOut = 0;
    std::optional<size_t> m_allocationsBeforeFailure;
    std::optional<size_t> m_locksBeforeFailure;
    std::vector<std::string> m_faults;
};

} // namespace kestra::test
