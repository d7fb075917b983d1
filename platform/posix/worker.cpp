/*
 * Runs a body on a thread of its own, and on destruction asks it to stop and waits for it.
 */
#include "platform/worker.h"

#include "platform/thread_id.h"

#include <unistd.h>

#include <thread>

namespace kestra::platform {

struct Worker::Thread {
    StopSource stop;
    std::atomic<ThreadId> id = 0;
    std::thread thread;
};

Worker::Worker(Body body) : m_thread(std::make_unique<Thread>()) {
    m_thread->thread = std::thread([&self = *m_thread, body = std::move(body)] {
        // The thread enters its own number before the body starts, so isCurrent() holds throughout
        // the body. Afterwards 0, which no thread has, keeps a later thread with a reused number
        // from matching.
        self.id = currentThreadId();
        body(self.stop.get_token());
        self.id = 0;
    });
}

Worker::~Worker() {
    requestStop();
    // This blocks until the body returns, so the body has to heed its token.
    m_thread->thread.join();
}

void Worker::requestStop() {
    m_thread->stop.request_stop();
}

bool Worker::isCurrent() const {
    return m_thread->id == currentThreadId();
}

void sleepFor(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

ThreadId currentThreadId() {
    return static_cast<ThreadId>(gettid());
}

} // namespace kestra::platform
