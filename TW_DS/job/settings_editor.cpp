/*
 * Follows one showing of the settings interface from its opening to its end and hands the result
 * from one thread to another. The thread that called open() can wait in awaitEnd(), while
 * editDone() or editFailed() stores what is usable and finishes through end(). Both sides share
 * m_showing and m_cancelled under m_mutex, and an empty m_showing means that nothing is open.
 */
#include "TW_DS/job/settings_editor.h"

#include "TW_DS/job/saved_settings.h"

#include <utility>

namespace kestra::twain {

bool SettingsEditor::open(const Showing& showing) {
    // The answer may come before ScannerOpenUI returns.
    platform::UniqueLock lock(m_mutex);
    m_showing = showing;
    // An early answer needs this mutex in isOpen() and end().
    lock.unlock();
    if (m_source.scanner.ScannerOpenUI(showing.local, showing.parentWindow) == ERR_NOERROR)
        return true;
    lock.lock();
    m_showing.reset();
    return false;
}

bool SettingsEditor::awaitEnd() {
    const ApplicationState::Pause pause(m_source.state);
    platform::UniqueLock lock(m_mutex);
    // Returns at once if the showing has already ended, with the result which that ending left in
    // m_cancelled.
    m_ended.wait(lock, [&]() REQUIRES(m_mutex) { return !m_showing; });
    return !m_cancelled;
}

void SettingsEditor::close() {
    platform::UniqueLock lock(m_mutex);
    // With m_showing emptied first, an end() that comes later returns before it posts anything.
    const auto showing = std::exchange(m_showing, std::nullopt);
    m_cancelled = true;
    m_ended.notify_all();
    lock.unlock();
    if (showing)
        m_source.scanner.CloseUI(showing->local);
}

void SettingsEditor::editDone(const std::string& settings) {
    if (!isOpen())
        return;
    const bool accepted = !settings.empty() && accept(settings);
    end(!accepted, accepted ? 0 : 1);
}

void SettingsEditor::editFailed() {
    // Applications have come to expect the request twice.
    end(true, 2);
}

bool SettingsEditor::isOpen() {
    const platform::Lock lock(m_mutex);
    return m_showing.has_value();
}

bool SettingsEditor::accept(const std::string& settings) {
    if (!isProfileText(settings, m_source.capabilities))
        m_source.profiles.noteSelectedProfile(settings);
    else if (!m_source.profiles.noteEditedProfile(settings))
        return false;

    // Only now, since a file that cannot be read would make every later open fail.
    if (m_source.configuration.lastprofilehandling != 0)
        writeLastProfile(settings);
    return true;
}

void SettingsEditor::end(bool cancelled, int closeRequests) {
    // Held across the posts, so close() either comes first and nothing is posted, or waits until
    // the messages are queued.
    const platform::Lock lock(m_mutex);
    if (!m_showing)
        return;
    if (!cancelled && !m_showing->beforeScan)
        m_source.notifier.post(MSG_CLOSEDSOK);
    for (int request = 0; request < closeRequests; ++request)
        m_source.notifier.post(MSG_CLOSEDSREQ);
    m_cancelled = cancelled;
    m_showing.reset();
    m_ended.notify_all();
}

} // namespace kestra::twain
