#pragma once

#include "api/commands/command.h"
#include "api/lock_order.h"
#include "api/thread_set.h"
#include "api/timing.h"
#include "logging/callback_log.h"
#include "platform/condition_variable.h"
#include "platform/shared_buffer.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace kestra::api {

struct Answer {
    uint32_t code = ERR_NOERROR;
    std::optional<std::string> payload;
};

// The way of commands to the scanner, and the meeting point of a command and its answer.
//
// Commands that wait take turns: idle -> waiting -> answered, timed out or closed -> idle. The scanner does not number
// its answers, so any answer ends the command that is waiting, except the late answer to one that has given up.
//
// Two locks, never held together. The send mutex is held around the transport and the log; the other is a leaf.
class Channel {
public:
    // Takes a frame and tells whether the scanner got it.
    using Sink = std::function<bool(platform::SharedBuffer frame)>;

    enum class Limit {
        None,         // until the answer comes; once the link has failed, until the round ends
        Answer,       // one round for the answer
        TurnAndAnswer // for taking leave: one round for the turn too, and none for the answer to a refused frame
    };

    Channel(const CallbackLog& log, const Timing& timing) : m_log(log), m_timing(timing) {}

    // Opens if `connect` gives ERR_NOERROR, and gives its result. Whoever sends meanwhile waits, as the transport's
    // thread may for its first "pong".
    uint32_t open(const std::function<uint32_t()>& connect, Sink sink);

    // Ends all waits with ERR_NOT_CONNECTED and forgets a pending edit. Once it returns, the sink is no longer used.
    void close();

    // Sends without waiting. Gives ERR_NOT_CONNECTED while closed, and ERR_TIMEOUT when the frame was not taken.
    uint32_t send(std::string_view command);

    // Sends and waits. The payload is there only if the answer was this command's own.
    Answer request(std::string_view command, Limit limit = Limit::Answer);

    // The same for a command of the vocabulary, with its arguments.
    uint32_t send(Command command, std::string_view arguments = {}) { return send(commandText(command, arguments)); }
    Answer request(Command command, Limit limit = Limit::Answer) { return request(keyword(command), limit); }
    Answer request(Command command, std::string_view arguments) { return request(commandText(command, arguments)); }

    // Hands the answer to the command `keyword` to whoever is waiting, if anybody is. Tells whether it was dropped as
    // the late answer to a command that has given up.
    bool complete(std::string_view keyword, Answer answer);

    // The transport cannot receive, so the answer that is awaited now may never come.
    void reportLinkFailure();

    // While an asynchronous edit is pending, requests are held back. Both tell whether they changed anything.
    bool beginEdit();
    bool endEdit();

    // Answers come through these threads, so a request from one of them is refused: it could only time out.
    ThreadSet& answerThreads() { return m_answerThreads; }

private:
    struct Request {
        std::string_view keyword;
        bool limited;
        std::optional<Answer> answer;
    };

    // Throws nothing: the frame has been made.
    uint32_t sendFrame(std::string_view command, platform::SharedBuffer frame) EXCLUDES(m_sendMutex);

    uint32_t awaitTurn(platform::UniqueLock& lock, Limit limit) REQUIRES(m_mutex);
    Answer awaitAnswer(platform::UniqueLock& lock, Request& request) REQUIRES(m_mutex);

    const CallbackLog& m_log;
    const Timing& m_timing;
    ThreadSet m_answerThreads;

    platform::Mutex m_sendMutex{lock_order::SEND};
    Sink m_sink GUARDED_BY(m_sendMutex);

    platform::Mutex m_mutex;
    platform::ConditionVariable m_changed;
    bool m_open GUARDED_BY(m_mutex) = false;
    unsigned m_closings GUARDED_BY(m_mutex) = 0;
    bool m_asyncEdit GUARDED_BY(m_mutex) = false;
    Request* m_turn GUARDED_BY(m_mutex) PT_GUARDED_BY(m_mutex) = nullptr;
    std::multiset<std::string, std::less<>> m_givenUp GUARDED_BY(m_mutex); // keywords whose answers may still come
};

} // namespace kestra::api
