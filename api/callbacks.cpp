#include "api/callbacks.h"

#include "platform/text.h"

namespace kestra::api {

void Callbacks::setControl(ControlCallback_t callback) {
    const platform::Lock lock(m_mutex);
    m_application.control = m_active.control = callback;
}

void Callbacks::setImage(ImageCallback_t callback) {
    const platform::Lock lock(m_mutex);
    m_application.image = m_active.image = callback;
}

void Callbacks::setUiControl(ControlCallback_t callback) {
    const platform::Lock lock(m_mutex);
    m_ui.control = callback;
}

void Callbacks::setUiImage(ImageCallback_t callback) {
    const platform::Lock lock(m_mutex);
    m_ui.image = callback;
}

void Callbacks::swap() {
    platform::UniqueLock lock(m_mutex);
    const bool toUi = m_swappedToUI = !m_swappedToUI;
    m_active = toUi ? m_ui : m_application;
    lock.unlock();
    m_log(1, "SwapCB: to %s\n", toUi ? "UI." : "Application");
}

void Callbacks::forgetUi() {
    const platform::Lock lock(m_mutex);
    m_ui = {};
    m_active = m_application;
    m_swappedToUI = false;
}

bool Callbacks::isUiControlActive() const {
    const platform::Lock lock(m_mutex);
    return m_active.control == m_ui.control;
}

Callbacks::Pair Callbacks::active() const {
    const platform::Lock lock(m_mutex);
    return m_active;
}

void Callbacks::notify(uint32_t type, uint32_t value, std::string_view text) try {
    const ControlCallback_t callback = active().control;
    if (!callback)
        return;

    platform::SharedBuffer buffer(sizeof(ScannerControl_t));
    auto& message = *buffer.as<ScannerControl_t>();
    message.type = type;
    message.value = value;
    platform::copyText(message.text, text);

    const ThreadSet::Member inside(m_inside);
    callback(buffer.release<ScannerControl_t>());
} catch (const std::exception& error) {
    m_log(1, "Control message %u is lost: %s\n", type, error.what());
}

void Callbacks::deliver(ImageCallback_t callback, platform::SharedBuffer info, platform::SharedBuffer image) try {
    const ThreadSet::Member inside(m_inside);
    callback(info.release<ImageInfo_t>(), image.release<unsigned char>());
} catch (const std::exception& error) {
    m_log(1, "The image callback failed: %s\n", error.what());
}

} // namespace kestra::api
