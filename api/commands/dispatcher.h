#pragma once

#include "api/callbacks.h"
#include "api/commands/channel.h"
#include "api/commands/reply.h"
#include "api/commands/reply_queue.h"
#include "api/images/flow_control.h"
#include "api/profiles/local_profiles.h"
#include "api/profiles/profile_store.h"
#include "api/status.h"
#include "api/transfer/file_receiver.h"

#include <atomic>

namespace kestra::api {

// Acts on what the scanner says: one text at a time, in the order of arrival, and on a thread of its own, so that an
// application's callback never holds up the transport. A reply has had all its effects before its command returns.
class Dispatcher {
public:
    // Everything that a reply can touch.
    struct Targets {
        const CallbackLog& log;
        Callbacks& callbacks;
        Channel& channel;
        Status& status;
        FlowControl& flow;
        ProfileStore& profiles;
        LocalProfiles& localProfiles;
        FileReceiver& files;
    };

    enum class ListMode { Messages, Text };

    Dispatcher(ReplyQueue& replies, const Targets& targets) : m_replies(replies), m_to(targets) {}

    // Take a text and the report of a fault on the wire, on the transport's thread.
    void receive(std::string_view text);
    void receiveFault(uint32_t error);

    // The body of the dispatcher's thread.
    void ThreadProcReplyDispatcher(const platform::StopToken& stop);

    // A reply that cannot be read is logged, and ends its command with ERR_ANSWER.
    void handle(std::string_view text);

    // What becomes of the scanner's list of profiles from now on.
    void setListMode(ListMode mode) { m_listMode = mode; }

private:
    std::optional<Answer> act(const Reply& reply);
    void finishCommand(Command command, Answer answer);
    Answer onAcknowledged(const Reply& reply);
    void onState(const Reply& reply);
    void onFeederSide(uint32_t side);
    void onError(const Reply& reply);
    Answer onConnected(const Reply& reply);
    Answer onText(const Reply& reply);
    Answer onList(const Reply& reply);
    Answer onRefusal(const Reply& reply);
    void reportEdit(const Answer& answer);

    ReplyQueue& m_replies;
    const Targets m_to;
    std::atomic<ListMode> m_listMode = ListMode::Messages;
    bool m_feederSideKnown = false;
};

} // namespace kestra::api
