#pragma once

#include "TW_DS/lock_order.h"
#include "TW_DS/stage.h"
#include "TW_DS/twain/twain.h"
#include "platform/message_pump.h"
#include "platform/mutex.h"
#include "platform/thread_id.h"

#include <atomic>

namespace kestra::twain {

// Where the source stands with its application: the stage, the two identities, and whose turn it is.
//
// Triplets come from the application's threads and from inside notifications. They are served one at a time, by the
// thread that has the turn. The API's threads never need the turn, so it can be kept across a scanner command.
class ApplicationState {
public:
    ApplicationState();

    // For any thread. Only the image slot moves the stage without having the turn, and only from DsEnabled up.
    Stage stage() const;
    void moveTo(Stage stage);

    TW_IDENTITY sourceIdentity() const;
    TW_IDENTITY applicationIdentity() const; // its Id is 0 while nobody has the source open

    // By the thread that opens the source, and the one that closes it.
    void attach(const TW_IDENTITY& application, TW_UINT32 sourceId);
    void detach();

    // Whom a notification wakes, as the application's own threads tell it: the loop of the thread that opened the
    // source, and from DsEnabled up that of the one that enabled it, with the window that it named. A triplet that the
    // callback sends comes on our notifier's thread, where nobody waits, and must tell neither. Opening forgets who
    // enabled.
    void openedFrom(platform::MessageLoop loop);
    void enabledFrom(platform::MessageLoop loop);

    // The message loop that the application may sleep in while its callback hears of a notification on our thread.
    platform::MessageLoop messageLoop() const;

    // One triplet's turn.
    class SCOPED_CAPABILITY Turn {
    public:
        Turn(ApplicationState& state, const TW_IDENTITY* origin) ACQUIRE(state.m_turn);
        ~Turn() RELEASE();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        ApplicationState& m_state;
    };

    // Lets other triplets be served while this one waits for the scanner or the operator. They may change anything.
    // The turn reaches the handlers through a table of them, where the analysis cannot follow it: callerHasTurn()
    // checks it while the source runs.
    class Pause {
    public:
        explicit Pause(ApplicationState& state) NO_THREAD_SAFETY_ANALYSIS;
        ~Pause() NO_THREAD_SAFETY_ANALYSIS;
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        ApplicationState& m_state;
        const TW_IDENTITY* m_origin;
    };

    bool callerHasTurn() const { return m_turnHolder == platform::currentThreadId(); }

    // Who sent the triplet that has the turn. A manager that only asks for our identity may pass rubbish here.
    const TW_IDENTITY* origin() const { return m_origin; }

    // Whether that application speaks TWAIN 2, and of that at least this minor version.
    bool originSpeaksTwain2(TW_UINT16 minor = 0) const;

private:
    void takeTurn(const TW_IDENTITY* origin) ACQUIRE(m_turn);
    void giveUpTurn() RELEASE(m_turn);

    platform::Mutex m_turn{lock_order::TURN};
    std::atomic<platform::ThreadId> m_turnHolder = 0;
    const TW_IDENTITY* m_origin = nullptr; // written by the holder of the turn, for itself

    mutable platform::Mutex m_mutex ACQUIRED_AFTER(m_turn);
    Stage m_stage GUARDED_BY(m_mutex) = Stage::DsmLoaded;
    TW_IDENTITY m_source GUARDED_BY(m_mutex);
    TW_IDENTITY m_application GUARDED_BY(m_mutex){};
    platform::MessageLoop m_openedFrom GUARDED_BY(m_mutex);
    platform::MessageLoop m_enabledFrom GUARDED_BY(m_mutex);
};

} // namespace kestra::twain
