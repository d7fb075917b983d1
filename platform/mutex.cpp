#include "platform/mutex.h"

#include "platform/thread_id.h"

namespace kestra::platform {

// Only the thread that holds the lock can find its own number here, so a relaxed look is enough.
void RecursiveMutex::lock() {
    const ThreadId self = currentThreadId();
    if (m_owner.load(std::memory_order_relaxed) == self) {
        ++m_depth;
        return;
    }
    m_mutex.lock();
    m_owner.store(self, std::memory_order_relaxed);
    m_depth = 1;
}

void RecursiveMutex::unlock() {
    if (--m_depth != 0)
        return;
    m_owner.store(0, std::memory_order_relaxed);
    m_mutex.unlock();
}

} // namespace kestra::platform
