#pragma once

#include <functional>

namespace kestra::platform {

// A window that is never seen, for an interface that wants a parent to post its messages to. It belongs to the thread
// that created it. Only Windows has one.
class MessageWindow {
public:
    MessageWindow();
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    void* handle() const { return m_window; }

    // Waits for this thread's next message and offers the system's record of it to `claim`. Dispatches it unless
    // `claim` returns true.
    void processMessage(const std::function<bool(void* message)>& claim) const;

private:
    void* m_window;
};

} // namespace kestra::platform
