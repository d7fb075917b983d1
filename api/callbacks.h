#pragma once

#include "api/thread_set.h"
#include "logging/callback_log.h"
#include "platform/mutex.h"
#include "platform/shared_buffer.h"

#include <kestra/api.h>

#include <string_view>

namespace kestra::api {

// The application's callbacks and the settings library's, of which one of each kind is active. Any thread may call; a
// callback runs on the caller's thread, with no lock held.
class Callbacks {
public:
    explicit Callbacks(const CallbackLog& log) : m_log(log) {}

    // The application's become active at once, the settings library's with the next swap to them.
    void setControl(ControlCallback_t callback);
    void setImage(ImageCallback_t callback);
    void setUiControl(ControlCallback_t callback);
    void setUiImage(ImageCallback_t callback);
    void swap();

    // The settings library has left the process. Its successor starts from the application's pair, as it did.
    void forgetUi();

    bool isUiControlActive() const;
    ImageCallback_t activeImage() const { return active().image; }

    // Hands a control message to the active callback, if there is one. A text that does not fit is cut.
    void notify(uint32_t type, uint32_t value = 0, std::string_view text = {}) EXCLUDES(m_mutex);

    // Hands both buffers to a callback that activeImage() gave.
    void deliver(ImageCallback_t callback, platform::SharedBuffer info, platform::SharedBuffer image) EXCLUDES(m_mutex);

    bool isCallerInside() const { return m_inside.containsCaller(); }

private:
    struct Pair {
        ControlCallback_t control = nullptr;
        ImageCallback_t image = nullptr;
    };

    Pair active() const;

    const CallbackLog& m_log;
    ThreadSet m_inside;

    mutable platform::Mutex m_mutex;
    Pair m_application GUARDED_BY(m_mutex);
    Pair m_ui GUARDED_BY(m_mutex);
    Pair m_active GUARDED_BY(m_mutex);
    bool m_swappedToUI GUARDED_BY(m_mutex) = false;
};

} // namespace kestra::api
