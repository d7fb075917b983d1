// The check of the lock order in native debug builds. Each thread notes the locks that it holds in a small array with
// no destructor, which neither keeps the library loaded nor has to be given back.

#include "platform/mutex.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#if KESTRA_LOCK_ORDER_CHECKS

namespace kestra::platform {
namespace {

struct Held {
    const Mutex* mutex;
    LockRank rank;
};

// More than any path through the libraries holds at once.
constexpr size_t MOST_HELD = 16;

struct HeldLocks {
    std::array<Held, MOST_HELD> locks;
    size_t count;
};

constinit thread_local HeldLocks held{};

template <class... Arguments>
[[noreturn]] void refuse(const char* format, Arguments... arguments) {
    std::fprintf(stderr, format, arguments...);
    std::abort();
}

} // namespace

void Mutex::checkOrder() const {
    for (size_t index = 0; index < held.count; ++index) {
        const Held& other = held.locks[index];
        if (other.mutex == this)
            refuse("Lock order: %s is taken again by the thread that holds it\n", m_rank.name);
        if (other.rank.level >= m_rank.level) {
            refuse("Lock order: %s (level %u) is taken while %s (level %u) is held\n", m_rank.name, m_rank.level,
                   other.rank.name, other.rank.level);
        }
    }
}

void Mutex::noteLocked() const {
    if (held.count == MOST_HELD)
        refuse("Lock order: a thread holds more than %zu locks\n", MOST_HELD);
    held.locks[held.count++] = {this, m_rank};
}

// Locks are mostly released in the reverse order, but not always.
void Mutex::noteUnlocked() const {
    for (size_t index = held.count; index-- > 0;) {
        if (held.locks[index].mutex == this) {
            for (size_t next = index + 1; next < held.count; ++next)
                held.locks[next - 1] = held.locks[next];
            --held.count;
            return;
        }
    }
}

} // namespace kestra::platform

#endif
