#pragma once

#include "api/commands/command.h"
#include "api/thread_set.h"
#include "api/timing.h"
#include "logging/callback_log.h"
#include "platform/shared_buffer.h"

#include <condition_variable>
#include <functional>
#include <mutex>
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

    uint32_t awaitTurn(std::unique_lock<std::mutex>& lock, Limit limit);
    Answer awaitAnswer(std::unique_lock<std::mutex>& lock, Request& request);

    const CallbackLog& m_log;
    const Timing& m_timing;
    ThreadSet m_answerThreads;

    std::mutex m_sendMutex;
    Sink m_sink;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    unsigned m_closings = 0;
    bool m_asyncEdit = false;
    Request* m_turn = nullptr;
    std::multiset<std::string, std::less<>> m_givenUp; // keywords whose answers may still come
};

} // namespace kestra::api
