/*
 * Turns the scanner's texts into status changes, callbacks, steps of a file transfer and answers
 * that end commands. The transport's thread answers a ping itself and queues every other text; the
 * dispatcher's thread pops each one, recognises it, acts on it and last of all completes the
 * command that it answers. This order lets a waiting caller find the status, profiles and flow
 * control already up to date. Image marks share the queue, so the status learns when the notices
 * that came before an image have been handled.
 */
#include "api/commands/dispatcher.h"

#include "profile/codec.h"
#include "profile/text_reader.h"
#include "protocol/command_text.h"

#include <algorithm>
#include <utility>

namespace kestra::api {
namespace {

// Compared with the whole text, keyword included. "state notready" does not begin with "state
// ready", so one text matches at most one row.
constexpr std::pair<std::string_view, uint32_t> STATE_NOTICES[] = {
    {"state scanning", KES_STATE_SCANNING},
    {"state ready", KES_STATE_READY},
    {"state notready", KES_STATE_NOT_READY},
};

constexpr size_t MAX_MESSAGE_LENGTH = KES_TEXT_SIZE - 1;

// A text that opens with a quote is unquoted; anything else, even an empty rest, is passed on as
// it came.
std::string payloadOf(const Reply& reply) {
    return reply.rest.starts_with('"') ? unquote(reply.rest) : std::string(reply.rest);
}

} // namespace

void Dispatcher::receive(std::string_view text) {
    m_to.log(1, "Command In : \"%.*s\"\n", static_cast<int>(text.size()), text.data());
    // Answered here, on the receive thread: the dispatcher may be busy in an application's callback.
    if (text == "ping")
        m_to.channel.send(Command::Pong);
    else
        m_replies.push(std::string(text));
}

void Dispatcher::receiveFault(uint32_t error) {
    // These two faults count as a failure of the link, which the channel hears of before the
    // application does.
    if (error == ERR_BEGINDATAXFER || error == ERR_ENDPOINT_HALTED)
        m_to.channel.reportLinkFailure();
    m_to.callbacks.notify(CTYPE_ERROR, error);
}

void Dispatcher::ThreadProcReplyDispatcher(const platform::StopToken& stop) {
    const ThreadSet::Member answering(m_to.channel.answerThreads());
    // A requested stop ends the loop even when items are still queued; they stay unhandled.
    while (const auto item = m_replies.pop(stop)) {
        if (const auto* text = std::get_if<std::string>(&*item))
            handle(*text);
        else
            m_to.status.noticesCaughtUp();
    }
}

void Dispatcher::handle(std::string_view text) {
    m_to.log(2, "Command In2: \"%.*s\"\n", static_cast<int>(text.size()), text.data());
    const Reply reply = Reply::recognise(text);

    std::optional<Answer> answer;
    // An exception must end neither this thread nor the wait of a caller. An answer that could not
    // be handled becomes ERR_ANSWER; a notice has no command, so it is just logged.
    try {
        answer = act(reply);
    } catch (const std::exception& error) {
        const std::string_view keyword = protocol::keywordOf(text);
        m_to.log(1, "Reply \"%.*s\" not handled: %s\n", static_cast<int>(keyword.size()), keyword.data(), error.what());
        if (reply.command)
            answer = Answer{ERR_ANSWER};
    }

    // Only Ack and Nack lead to an answer, and recognise gives both their command, so the command
    // is there to be read.
    if (answer)
        finishCommand(*reply.command, std::move(*answer));
}

// The answer to an edit that endEdit finds under way goes to the application as a message. Any
// other answer goes to the channel, for whoever waits for it.
void Dispatcher::finishCommand(Command command, Answer answer) {
    using enum Command;
    // The edit ends before it is reported, because the application may begin the next one at once.
    if (command == EditConfig && m_to.channel.endEdit())
        return reportEdit(answer);

    // These may have been sent as raw commands, behind the back of the profile exchange.
    const bool done = answer.code == ERR_NOERROR;
    // Must come before complete: a caller that wakes up there may ask for the profile at once. A
    // refused command changed nothing, so it raises no doubt.
    if (done && (command == Config || command == SelectConfig || command == EditConfig))
        m_to.profiles.doubt();

    const bool late = m_to.channel.complete(keyword(command), std::move(answer));
    // The answer has been moved away by now, which is why its success was noted in done
    // beforehand.
    if (late && done && (command == Brake || command == Continue))
        m_to.flow.obeyedLate(command == Brake);
}

// Gives the answer to a command, if the reply is one.
std::optional<Answer> Dispatcher::act(const Reply& reply) {
    using enum Reply::Kind;
    Status& status = m_to.status;
    switch (reply.kind) {
    case Ack:
        return onAcknowledged(reply);
    case Nack:
        return onRefusal(reply);
    case Available:
        status.setAnnounced(reply.number());
        break;
    case State:
        onState(reply);
        break;
    case FeederLoaded:
        // Stored before the callback, so that an application that asks for the feeder's state from
        // inside it gets the new value.
        status.feederLoaded = reply.number();
        m_to.callbacks.notify(CTYPE_FEEDER, status.feederLoaded,
                              status.feederLoaded ? "Feeder loaded" : "Feeder emtpy");
        break;
    case NextFeederLoaded:
        status.nextFeederLoaded = reply.number();
        m_to.callbacks.notify(CTYPE_FEEDER_NEXT, status.nextFeederLoaded,
                              status.nextFeederLoaded ? "Next Feeder loaded" : "Next Feeder empty");
        break;
    case FeederSide:
        onFeederSide(reply.number());
        break;
    case IccFront:
        status.iccFront = true;
        break;
    case IccBack:
        status.iccBack = true;
        break;
    case Error:
        onError(reply);
        break;
    case DataMap:
        m_to.files.onMap(reply);
        break;
    case DataBegin:
        m_to.files.onBegin(reply);
        break;
    case Data:
        m_to.files.onData(reply);
        break;
    case DataEnd:
        m_to.files.onEnd(reply);
        break;
    case TransferAck:
        m_to.callbacks.notify(CTYPE_TRANSFER_ACK);
        break;
    case Unknown:
        m_to.callbacks.notify(CTYPE_COMMAND_CTRLAPP,
                              static_cast<uint32_t>(std::min(reply.text.size(), MAX_MESSAGE_LENGTH)), reply.text);
        break;
    }
    return std::nullopt;
}

Answer Dispatcher::onAcknowledged(const Reply& reply) {
    switch (wordOf(*reply.command).acknowledgement) {
    case Acknowledgement::Schema:
        return onConnected(reply);
    case Acknowledgement::Text:
        return onText(reply);
    case Acknowledgement::List:
        return onList(reply);
    case Acknowledgement::Edit:
        // "editconfig_ack" alone gives an answer without a payload; with a blank behind it there
        // is a payload, though it may be empty.
        return reply.hasRest ? Answer{ERR_NOERROR, payloadOf(reply)} : Answer{};
    case Acknowledgement::Plain:
    case Acknowledgement::None:
        break;
    }
    return {};
}

void Dispatcher::onState(const Reply& reply) {
    for (const auto& [notice, state] : STATE_NOTICES) {
        if (reply.text.starts_with(notice))
            m_to.status.setScannerState(state);
    }
}

// The first notice only says where the feeder stands.
void Dispatcher::onFeederSide(uint32_t side) {
    const bool changed = m_to.status.feederSide.exchange(side) != side;
    // The exchange stands on the left so that it runs for an unchanged side too. With 0 stored, a
    // first notice of 0 is silent but counts as the first, and a following 1 is reported.
    if (std::exchange(m_feederSideKnown, true) && changed)
        m_to.callbacks.notify(CTYPE_FEEDER_SIDE, side, side == 0 ? "Feeder side left" : "Feeder side right");
}

void Dispatcher::onError(const Reply& reply) {
    const auto [type, detail, sheet] = reply.integers();
    // Compared in 64 bits, before the cast, so that a negative or huge type cannot wrap into the
    // known range.
    const bool known = type >= CTYPE_SCANERROR_UNKNOWN && type <= CTYPE_SCANERROR_DOUBLEFEED;
    m_to.callbacks.notify(known ? static_cast<uint32_t>(type) : uint32_t{CTYPE_SCANERROR_UNKNOWN},
                          static_cast<uint32_t>(sheet), std::to_string(detail));
}

Answer Dispatcher::onConnected(const Reply& reply) {
    const int schema = parseInt(reply.rest);
    // With a minSchemaVersion of 3, a 2 is a mismatch and is stored as NOT_SET, while 3 and 0 are
    // stored as they are.
    const bool tooOld = schema >= 1 && schema < minSchemaVersion;
    m_to.profiles.scannerSchema = tooOld ? NOT_SET : schema;
    return {tooOld ? ERR_VERSION_MISMATCH : ERR_NOERROR};
}

Answer Dispatcher::onText(const Reply& reply) {
    std::string payload = payloadOf(reply);
    if (reply.command == Command::GetNameRemote)
        m_to.profiles.setRemoteName(payload);
    else if (reply.command == Command::GetConfig)
        m_to.localProfiles.writeBack(payload);
    return {ERR_NOERROR, std::move(payload)};
}

Answer Dispatcher::onList(const Reply& reply) {
    // The caller gets the scanner's own list, brackets included and without the local profiles.
    if (m_listMode == ListMode::Text)
        return {ERR_NOERROR, std::string(reply.rest)};

    std::vector<std::string> names;
    TextReader(std::string(reply.rest)) >> "(" >> names >> ")";
    std::ranges::move(m_to.localProfiles.names(), std::back_inserter(names));
    // The last entry is found by its address and not by its text, so an equal name earlier in the
    // list does not end it too soon.
    for (const std::string& name : names)
        m_to.callbacks.notify(&name == &names.back() ? CTYPE_SETUPLIST_END : CTYPE_SETUPLIST, 0, name);
    return {};
}

Answer Dispatcher::onRefusal(const Reply& reply) {
    if (reply.command == Command::Brake)
        m_to.flow.brakeRefused();
    else if (reply.command == Command::Continue)
        m_to.log(1, "Command return \"continue_nack\" should never occur!");
    else if (reply.command == Command::GetConfig)
        m_to.profiles.forgetProfile();
    return {reply.refusalCode()};
}

void Dispatcher::reportEdit(const Answer& answer) {
    const std::string profile = answer.payload.value_or("");
    if (answer.code != ERR_NOERROR) {
        m_to.callbacks.notify(CTYPE_CONFIG_ERROR, answer.code);
    } else if (profile.size() > MAX_MESSAGE_LENGTH) {
        // A profile that is too long is reported as an error and never cut short.
        m_to.log(1, "The edited profile has %zu bytes and does not fit into a control message\n", profile.size());
        m_to.callbacks.notify(CTYPE_CONFIG_ERROR, ERR_ANSWER);
    } else {
        m_to.callbacks.notify(CTYPE_CONFIG_DONE, static_cast<uint32_t>(profile.size()), profile);
    }
}

} // namespace kestra::api
