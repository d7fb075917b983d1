#include "platform/message_window.h"

#include <windows.h>

#include <system_error>

namespace kestra::platform {

MessageWindow::MessageWindow()
    : m_window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {
    if (!m_window)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowEx");
}

MessageWindow::~MessageWindow() {
    DestroyWindow(static_cast<HWND>(m_window));
}

void MessageWindow::processMessage(const std::function<bool(void*)>& claim) const {
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) > 0 && !claim(&message))
        DispatchMessageW(&message);
}

} // namespace kestra::platform
