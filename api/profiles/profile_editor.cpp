#include "api/profiles/profile_editor.h"

namespace kestra::api {

Answer ProfileEditor::editAndWait() {
    m_store.doubt();
    m_channel.endEdit();
    return m_channel.request("editconfig", Channel::Limit::None);
}

uint32_t ProfileEditor::begin() {
    m_store.doubt();
    m_channel.beginEdit();
    const uint32_t result = m_channel.send("editconfig");
    if (result != ERR_NOERROR)
        m_channel.endEdit(); // no message would ever end it
    return result;
}

void ProfileEditor::end() {
    m_channel.send("editconfigend");
}

void ProfileEditor::ProfileUI(const char* profile) {
    std::string reply = "editconfig_ack";
    if (profile)
        reply.append(" ").append(profile);

    if (m_channel.beginEdit())
        m_replies.push(std::move(reply));
    else
        m_log(1, "ProfileUI: assertion \"!gASyncEdit\" failed\n");
}

} // namespace kestra::api
