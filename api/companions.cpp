/*
 * Loads the transport library, which must be there, and the settings library, which may be
 * missing; on destruction it forgets the settings library's callbacks unless something else keeps
 * that library loaded.
 */
#include "api/companions.h"

namespace kestra::api {

Companions::~Companions() {
    m_transport = {};
    if (!m_ui)
        return;
    m_ui = {};
    if (!platform::Module::loaded(UI_LIBRARY_NAME))
        m_callbacks.forgetUi();
}

uint32_t Companions::load(const LibraryPaths& settings) {
    m_transport = platform::Module::load(settings.transportLibrary);
    if (!m_transport)
        return ERR_KESUSB;

    m_ui = platform::Module::load(settings.uiLibrary);
    if (m_ui && !(m_ui.bind(OpenUI, "OpenUI") && m_ui.bind(CloseUI, "CloseUI")))
        return ERR_KESUI_FUNC_MISS;

    return usb.bind(m_transport) ? ERR_NOERROR : ERR_KESUSB_FUNC_MISS;
}

} // namespace kestra::api
