#pragma once

#include "api/commands/channel.h"
#include "api/commands/reply_queue.h"
#include "api/profiles/profile_store.h"

namespace kestra::api {

// Edits of the profile by the operator. An asynchronous one is pending in the channel until the dispatcher has seen its
// answer, whether that comes from the scanner or from the settings library.
class ProfileEditor {
public:
    ProfileEditor(const CallbackLog& log, Channel& channel, ReplyQueue& replies, ProfileStore& store)
        : m_log(log), m_channel(channel), m_replies(replies), m_store(store) {}

    // At the scanner.
    Answer editAndWait();
    uint32_t begin();
    void end();

    // The result of an edit in the settings library, or null for no change.
    void ProfileUI(const char* profile);

private:
    const CallbackLog& m_log;
    Channel& m_channel;
    ReplyQueue& m_replies;
    ProfileStore& m_store;
};

} // namespace kestra::api
