#include "platform/worker.h"

#include "platform/thread_id.h"
#include "platform/windows/thread_state.h"

#include <windows.h>

#include <atomic>
#include <system_error>

namespace kestra::platform {

// The body runs in a thread pool of its own. The pool's thread outlives the body, and the pool knows when that thread
// has left the library's code for good.
struct Worker::Thread {
    Body body;
    StopSource stop;
    std::atomic<DWORD> id = 0;
    std::unique_ptr<TP_POOL, decltype(&CloseThreadpool)> pool{CreateThreadpool(nullptr), CloseThreadpool};
    std::unique_ptr<TP_WORK, decltype(&CloseThreadpoolWork)> work{nullptr, CloseThreadpoolWork};

    static void CALLBACK run(PTP_CALLBACK_INSTANCE, void* context, PTP_WORK) {
        auto& self = *static_cast<Thread*>(context);
        self.id = GetCurrentThreadId();
        self.body(self.stop.get_token());
        self.id = 0;
        releaseThreadState();
    }
};

Worker::Worker(Body body) : m_thread(std::make_unique<Thread>(std::move(body))) {
    if (PTP_POOL pool = m_thread->pool.get(); pool && SetThreadpoolThreadMinimum(pool, 1)) {
        SetThreadpoolThreadMaximum(pool, 1);
        TP_CALLBACK_ENVIRON environment;
        InitializeThreadpoolEnvironment(&environment);
        SetThreadpoolCallbackPool(&environment, pool);
        m_thread->work.reset(CreateThreadpoolWork(Thread::run, m_thread.get(), &environment));
    }
    if (!m_thread->work)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "no worker thread");
    SubmitThreadpoolWork(m_thread->work.get());
}

Worker::~Worker() {
    requestStop();
    // A body that has not begun is cancelled: its thread may be waiting for the loader lock that we hold.
    WaitForThreadpoolWorkCallbacks(m_thread->work.get(), TRUE);
}

void Worker::requestStop() {
    m_thread->stop.request_stop();
}

bool Worker::isCurrent() const {
    return m_thread->id == GetCurrentThreadId();
}

void sleepFor(std::chrono::milliseconds time) {
    Sleep(static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(time.count(), 0)));
}

ThreadId currentThreadId() {
    return GetCurrentThreadId();
}

} // namespace kestra::platform
