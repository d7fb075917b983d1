#pragma once

#include "TW_DS/manager/application_interface.h"
#include "platform/condition_variable.h"
#include "platform/thread_id.h"
#include "platform/worker.h"

#include <chrono>
#include <deque>
#include <optional>

namespace kestra::twain {

// Takes the source's messages to the application, in order, on a thread of its own.
//
// Applications fetch whole batches, disable and even close the source from inside a notification. On one of the API's
// threads that could not work: those are the threads that deliver the next image and the scanner's answers.
class Notifier {
public:
    using Duration = std::chrono::milliseconds;

    explicit Notifier(ApplicationInterface& application) : m_application(application) {}

    // start(), release() and join() belong to the thread that has the turn. The rest is for any thread, under any lock.

    // Messages are taken from here to stop(). Throws std::system_error when there is no thread to be had.
    void start();

    // Drops what has not been sent, and all that follows. Tells how many device events thus go unannounced.
    size_t stop();

    // Waits for a notification that is under way, unless the caller is inside it.
    void awaitIdle(Duration patience);

    // Whether the caller is our thread, inside the application's callback: a triplet that the callback sends.
    bool callerIsInside();

    // Ends the thread after stop(). False when it has to stay, because it is still in the application's callback.
    bool release();

    // Ends the thread, however long the application keeps it.
    void join() { m_worker.reset(); }

    // Tells whether the message was taken. `logLine` is written once it has been sent.
    bool post(TW_UINT16 message, Duration delay = {}, const char* logLine = nullptr);

    // Drops the messages about the job that is ending, so that they do not reach the next. Device events stay.
    void cancelJobMessages();

private:
    using Clock = std::chrono::steady_clock;

    struct Message {
        TW_UINT16 message;
        Clock::time_point due;
        const char* logLine;
    };

    void run(const platform::StopToken& stop);
    std::optional<Message> awaitMessage(const platform::StopToken& stop);

    ApplicationInterface& m_application;

    platform::Mutex m_mutex;
    platform::ConditionVariable m_changed;
    std::deque<Message> m_queue GUARDED_BY(m_mutex); // by the time at which they are due
    bool m_open GUARDED_BY(m_mutex) = false;
    std::optional<platform::ThreadId> m_sender GUARDED_BY(m_mutex); // while it is in the application's callback

    std::optional<platform::Worker> m_worker;
};

} // namespace kestra::twain
