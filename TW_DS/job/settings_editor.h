#pragma once

#include "TW_DS/lock_order.h"
#include "TW_DS/source_context.h"
#include "platform/condition_variable.h"

namespace kestra::twain {

// One showing of the settings interface, which is the settings library's or the scanner's own. The API reports its end
// on a thread that cannot send commands, so the result is only noted there.
class SettingsEditor {
public:
    struct Showing {
        bool local = false;
        bool beforeScan = false; // MSG_ENABLEDS waits for it, and scans unless it is cancelled
        TW_HANDLE parentWindow = nullptr;
    };

    explicit SettingsEditor(const SourceContext& source) : m_source(source) {}

    // ---- For the thread that has the turn ----

    bool open(const Showing& showing);

    // Gives up the turn until the interface has ended. Tells whether that was with usable settings.
    bool awaitEnd();

    // Takes the interface down if it is still open, and tells the application nothing.
    void close();

    // ---- For the API's threads. They do nothing unless the interface is open. ----

    // An empty text means that the operator has cancelled.
    void editDone(const std::string& settings);
    void editFailed();

private:
    bool isOpen();
    bool accept(const std::string& settings);
    void end(bool cancelled, int closeRequests);

    const SourceContext& m_source;

    platform::Mutex m_mutex{lock_order::SETTINGS_EDITOR};
    platform::ConditionVariable m_ended;
    std::optional<Showing> m_showing GUARDED_BY(m_mutex);
    bool m_cancelled GUARDED_BY(m_mutex) = false;
};

} // namespace kestra::twain
