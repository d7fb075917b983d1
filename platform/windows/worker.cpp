#include "platform/worker.h"

#include <windows.h>

#include <atomic>
#include <system_error>

namespace kestra::platform {

// The body runs on a thread of the system's pool. That thread outlives the body, and the pool knows when it has left
// the library's code for good.
struct Worker::Thread {
    Body body;
    std::stop_source stop;
    std::atomic<DWORD> id = 0;
    PTP_WORK work = nullptr;

    static void CALLBACK run(PTP_CALLBACK_INSTANCE, void* context, PTP_WORK) {
        auto& self = *static_cast<Thread*>(context);
        self.id = GetCurrentThreadId();
        self.body(self.stop.get_token());
        self.id = 0;
    }
};

Worker::Worker(Body body) : m_thread(std::make_unique<Thread>(std::move(body))) {
    TP_CALLBACK_ENVIRON environment;
    InitializeThreadpoolEnvironment(&environment);
    SetThreadpoolCallbackRunsLong(&environment);
    m_thread->work = CreateThreadpoolWork(Thread::run, m_thread.get(), &environment);
    if (!m_thread->work)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateThreadpoolWork");
    SubmitThreadpoolWork(m_thread->work);
}

Worker::~Worker() {
    requestStop();
    // A body that has not begun is cancelled: its thread may be waiting for the loader lock that we hold.
    WaitForThreadpoolWorkCallbacks(m_thread->work, TRUE);
    CloseThreadpoolWork(m_thread->work);
}

void Worker::requestStop() {
    m_thread->stop.request_stop();
}

bool Worker::isCurrent() const {
    return m_thread->id == GetCurrentThreadId();
}

} // namespace kestra::platform
