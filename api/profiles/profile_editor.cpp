/*
 * Starts and ends profile edits at the scanner, and turns the result of an edit in the settings
 * library into a reply of the same form, so that the dispatcher finds both in one queue.
 */
#include "api/profiles/profile_editor.h"

namespace kestra::api {

Answer ProfileEditor::editAndWait() {
    m_store.doubt();
    m_channel.endEdit();
    return m_channel.request(Command::EditConfig, Channel::Limit::None);
}

uint32_t ProfileEditor::begin() {
    m_store.doubt();
    // Marked as pending before sending, because the answer may arrive before send returns.
    m_channel.beginEdit();
    const uint32_t result = m_channel.send(Command::EditConfig);
    if (result != ERR_NOERROR)
        m_channel.endEdit(); // no message would ever end it
    return result;
}

void ProfileEditor::end() {
    m_channel.send(Command::EditConfigEnd);
}

void ProfileEditor::ProfileUI(const char* profile) {
    std::string reply = std::string(keyword(Command::EditConfig)).append(ACK);
    if (profile)
        reply.append(" ").append(profile);

    // Fails when an edit is already pending; this result is then dropped and only logged.
    if (m_channel.beginEdit())
        m_replies.push(std::move(reply));
    else
        m_log(1, "ProfileUI: assertion \"!gASyncEdit\" failed\n");
}

} // namespace kestra::api
