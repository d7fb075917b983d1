#include "api/commands/channel.h"

#include "api/scope_exit.h"
#include "protocol/command_text.h"
#include "protocol/data_object.h"

#include <utility>

namespace kestra::api {

uint32_t Channel::open(const std::function<uint32_t()>& connect, Sink sink) {
    {
        const platform::Lock lock(m_sendMutex);
        if (const uint32_t failure = connect())
            return failure;
        m_sink = std::move(sink);
    }
    const platform::Lock lock(m_mutex);
    m_open = true;
    return ERR_NOERROR;
}

void Channel::close() {
    {
        const platform::Lock lock(m_mutex);
        m_open = m_asyncEdit = false;
        ++m_closings;
        m_givenUp.clear();
        if (m_turn && !m_turn->answer)
            m_turn->answer = Answer{ERR_NOT_CONNECTED};
        m_changed.notify_all();
    }
    const platform::Lock lock(m_sendMutex);
    m_sink = nullptr;
}

uint32_t Channel::send(std::string_view command) {
    return sendFrame(command, protocol::makeTextObject(command));
}

uint32_t Channel::sendFrame(std::string_view command, platform::SharedBuffer frame) {
    const platform::Lock lock(m_sendMutex);
    if (!m_sink)
        return ERR_NOT_CONNECTED;
    m_log(1, "Command Out: \"%.*s\"\n", static_cast<int>(command.size()), command.data());
    return m_sink(std::move(frame)) ? ERR_NOERROR : ERR_TIMEOUT;
}

Answer Channel::request(std::string_view command, Limit limit) {
    Request request{.keyword = protocol::keywordOf(command), .limited = limit != Limit::None};
    if (m_answerThreads.containsCaller()) {
        m_log(1, "Command \"%s\" refused: the control callback cannot wait for an answer\n",
              std::string(request.keyword).c_str());
        return {ERR_SEQUENCE_ERROR};
    }

    auto frame = protocol::makeTextObject(command);
    platform::UniqueLock lock(m_mutex);
    if (const uint32_t failure = awaitTurn(lock, limit))
        return {failure};

    // Without the lock while the frame goes out, which throws nothing, and passed on under the lock.
    m_turn = &request;
    lock.unlock();
    const bool sent = sendFrame(command, std::move(frame)) == ERR_NOERROR;
    lock.lock();
    const ScopeExit passOn([&]() REQUIRES(m_mutex) {
        m_turn = nullptr;
        m_changed.notify_all();
    });

    // A frame that the transport gave up on may have arrived all the same, so its answer still gets one round.
    if (!sent && limit == Limit::TurnAndAnswer)
        return {ERR_TIMEOUT}; // the connection ends either way, and a pulled cable must not delay that
    request.limited |= !sent;
    return awaitAnswer(lock, request);
}

uint32_t Channel::awaitTurn(platform::UniqueLock& lock, Limit limit) {
    const auto closed = [&, closings = m_closings]() REQUIRES(m_mutex) { return !m_open || m_closings != closings; };
    if (!m_changed.wait_for(lock, m_timing.round, [&]() REQUIRES(m_mutex) { return closed() || !m_asyncEdit; }))
        return ERR_SEQUENCE_ERROR;

    while (!m_changed.wait_for(lock, m_timing.round, [&]() REQUIRES(m_mutex) { return closed() || !m_turn; })) {
        if (limit == Limit::TurnAndAnswer)
            return ERR_TIMEOUT;
    }
    return closed() ? ERR_NOT_CONNECTED : ERR_NOERROR;
}

Answer Channel::awaitAnswer(platform::UniqueLock& lock, Request& request) {
    while (!m_changed.wait_for(lock, m_timing.round, [&] { return request.answer.has_value(); })) {
        if (request.limited) {
            m_givenUp.emplace(request.keyword);
            return {ERR_TIMEOUT};
        }
    }
    return std::move(*request.answer);
}

bool Channel::complete(std::string_view keyword, Answer answer) {
    const platform::Lock lock(m_mutex);
    const bool waiting = m_turn && !m_turn->answer;
    if (!waiting || m_turn->keyword != keyword) {
        if (const auto late = m_givenUp.find(keyword); late != m_givenUp.end()) {
            m_givenUp.erase(late);
            return true;
        }
        answer.payload.reset();
    }
    if (waiting) {
        m_turn->answer = std::move(answer);
        m_changed.notify_all();
    }
    return false;
}

void Channel::reportLinkFailure() {
    const platform::Lock lock(m_mutex);
    if (m_turn)
        m_turn->limited = true;
}

bool Channel::beginEdit() {
    const platform::Lock lock(m_mutex);
    return !std::exchange(m_asyncEdit, true);
}

bool Channel::endEdit() {
    const platform::Lock lock(m_mutex);
    m_changed.notify_all();
    return std::exchange(m_asyncEdit, false);
}

} // namespace kestra::api
