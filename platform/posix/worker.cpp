#include "platform/worker.h"

#include "platform/thread_id.h"

#include <unistd.h>

#include <thread>

namespace kestra::platform {

struct Worker::Thread {
    std::atomic<std::thread::id> id;
    std::jthread thread;
};

Worker::Worker(Body body) : m_thread(std::make_unique<Thread>()) {
    m_thread->thread = std::jthread([&id = m_thread->id, body = std::move(body)](const std::stop_token& stop) {
        id = std::this_thread::get_id();
        body(stop);
        id = std::thread::id();
    });
}

Worker::~Worker() {
    requestStop();
    m_thread->thread.join();
}

void Worker::requestStop() {
    m_thread->thread.request_stop();
}

bool Worker::isCurrent() const {
    return m_thread->id == std::this_thread::get_id();
}

ThreadId currentThreadId() {
    return static_cast<ThreadId>(gettid());
}

} // namespace kestra::platform
