// Applications that sleep in GetMessage until their callback has heard from the source. The manager calls that
// callback on the thread that notified and posts nothing, so only the source can wake the application's thread.
#include "platform/memory.h"
#include "platform/message_window.h"
#include "simulator/pages/page.h"
#include "tests/TW_DS/source_fixture.h"
#include "tests/support/message_loop_application.h"

#include <gmock/gmock.h>

#include <windows.h>

#include <future>
#include <sstream>
#include <thread>

namespace kestra::test {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::Ge;
using ::testing::SizeIs;

using Images = std::vector<std::vector<uint8_t>>;

// Long enough for the slowest machine to scan a sheet; only a hang waits it out.
constexpr std::chrono::seconds PATIENCE{30};

MessageLoopApplication* application = nullptr;

// The page's rows from the top down, each padded to four bytes, as in the BMP file that the scanner sent.
std::vector<uint8_t> paddedRows(const simulator::Page& page) {
    const std::vector<uint8_t> pixels = simulator::renderPage(page);
    const size_t width = page.rowSize();
    std::vector<uint8_t> rows;
    for (size_t at = 0; at < pixels.size(); at += width) {
        rows.insert(rows.end(), pixels.begin() + static_cast<ptrdiff_t>(at),
                    pixels.begin() + static_cast<ptrdiff_t>(at + width));
        rows.resize((rows.size() + 3) / 4 * 4);
    }
    return rows;
}

// The application's callback, registered with the manager. Like the samples', it only notes what it heard.
TW_UINT16 KESTRA_STDCALL onSourceMessage(TW_IDENTITY*, TW_IDENTITY*, TW_UINT32, TW_UINT16, TW_UINT16 message,
                                         TW_MEMREF) {
    application->heard(message);
    return TWRC_SUCCESS;
}

// A window that another thread of this process made, and that nobody pumps while the test runs.
class OtherThreadsWindow {
public:
    OtherThreadsWindow() {
        std::promise<void*> made;
        m_owner = std::thread([&made, done = m_done.get_future()] {
            const platform::MessageWindow window;
            made.set_value(window.handle());
            done.wait();
        });
        m_handle = made.get_future().get();
    }

    ~OtherThreadsWindow() {
        m_done.set_value();
        m_owner.join();
    }

    OtherThreadsWindow(const OtherThreadsWindow&) = delete;
    OtherThreadsWindow& operator=(const OtherThreadsWindow&) = delete;

    void* handle() const { return m_handle; }

private:
    std::promise<void> m_done;
    std::thread m_owner;
    void* m_handle = nullptr;
};

class MessageLoop : public SourceFixture {
protected:
    MessageLoop()
        : app({[this](TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, void* data) {
                   return host.send(group, type, message, data).code;
               },
               [this](TW_HANDLE block) { return host.memory().take(block); }},
              false, PATIENCE) {
        application = &app;
        // The stand-in manager's part of the registration: it calls the callback and does nothing else.
        host.onNotification(
            [](TW_UINT16 message) { onSourceMessage(nullptr, nullptr, DG_CONTROL, DAT_NULL, message, nullptr); });
    }

    ~MessageLoop() override { application = nullptr; }

    TwainResult sendEnable(void* parent) {
        TW_USERINTERFACE request{.ShowUI = false, .ModalUI = false, .hParent = parent};
        return control(DAT_USERINTERFACE, MSG_ENABLEDS, &request);
    }

    TW_UINT16 enable(void* parent) {
        require(sendEnable(parent));
        return app.awaitMessage();
    }

    // A batch of three sheets, then a job on the empty feeder, which the source asks to be closed.
    void scanAndClose(TW_UINT16 mechanism, void* parent) {
        open();
        set(ICAP_XFERMECH, mechanism);
        firmware.loadPaper(3);
        ASSERT_EQ(enable(parent), MSG_XFERREADY) << "The application was not woken for its first image";
        const Images taken = app.takeBatch(mechanism);
        EXPECT_EQ(taken, sentImages(mechanism));
        EXPECT_EQ(taken.size(), 6U);
        require(host.disable());

        app.heard(MSG_NULL); // a request to close the first job, had it come before the disable, is forgotten
        ASSERT_EQ(enable(parent), MSG_CLOSEDSREQ) << "The application was not woken on the empty feeder";
        require(host.disable());
        require(host.close());
    }

    // What the scanner sent since the last look, as the application gets it: natively as packed DIBs, by memory as
    // the rows of each.
    Images sentImages(TW_UINT16 mechanism) {
        Images images;
        for (const auto& sent : firmware.takeSentImages()) {
            if (mechanism == TWSX_NATIVE)
                images.emplace_back(sent.file.begin() + 14, sent.file.end());
            else
                images.push_back(paddedRows(sent.page));
        }
        return images;
    }

    static std::string ownThread() { return "WM_NULL -> App thread " + std::to_string(GetCurrentThreadId()); }

    static std::string windowOf(void* handle) {
        std::ostringstream line;
        line << "WM_NULL -> App window " << handle;
        return line.str();
    }

    MessageLoopApplication app;
};

TEST_F(MessageLoop, WakesTheParentWindowOfAnApplicationThatTakesItsImagesNatively) {
    const platform::MessageWindow window;
    scanAndClose(TWSX_NATIVE, window.handle());
}

TEST_F(MessageLoop, WakesTheThreadOfAnApplicationThatTakesItsImagesByMemory) {
    scanAndClose(TWSX_MEMORY, nullptr);
}

// Console programs name the desktop, whose window belongs to another process: a message posted there wakes nobody here.
TEST_F(MessageLoop, WakesTheEnablingThreadWhenTheParentIsTheDesktop) {
    configure("[Logging]\nlevel=info\n");
    for (const TW_UINT16 mechanism : {TWSX_NATIVE, TWSX_MEMORY}) {
        SCOPED_TRACE(mechanism == TWSX_NATIVE ? "native" : "memory");
        ASSERT_NO_FATAL_FAILURE(scanAndClose(mechanism, GetDesktopWindow()));
    }
    // Two notifications a run, and a third if the first job's request to close came before it was disabled.
    EXPECT_THAT(wakeUps(), AllOf(SizeIs(Ge(4U)), Each(ownThread()))) << "Nothing is posted to the desktop";
}

TEST_F(MessageLoop, WakesTheEnablingThreadAsWellWhenTheParentIsAnotherThreadsWindow) {
    configure("[Logging]\nlevel=info\n");
    const OtherThreadsWindow window;
    scanAndClose(TWSX_NATIVE, window.handle());
    const std::vector<std::string> posts = wakeUps();
    std::vector<std::string> eachToBoth;
    for (size_t notification = 0; notification < posts.size() / 2; ++notification)
        eachToBoth.insert(eachToBoth.end(), {windowOf(window.handle()), ownThread()});
    EXPECT_THAT(posts, AllOf(SizeIs(Ge(4U)), ElementsAreArray(eachToBoth)));
}

// An application that starts the next job from its callback, once it has taken a batch there. Its own thread waits
// for the request to close, which ends the second job, on the empty feeder.
TEST_F(MessageLoop, WakesTheApplicationsThreadAfterTheCallbackHasEnabledTheSourceAgain) {
    configure("[Logging]\nlevel=info\n");
    std::vector<size_t> batches;
    host.onNotification([&](TW_UINT16 message) {
        if (message != MSG_XFERREADY)
            return app.heard(message);
        batches.push_back(app.takeBatch(TWSX_NATIVE).size());
        require(host.disable());
        if (batches.size() == 1)
            firmware.loadPaper(2);
        require(sendEnable(nullptr));
    });
    open();
    firmware.loadPaper(3);
    ASSERT_EQ(enable(nullptr), MSG_CLOSEDSREQ) << "The application was not woken after its callback enabled";
    EXPECT_EQ(batches, (std::vector<size_t>{6, 4}));
    require(host.disable());
    require(host.close()); // once the last notification has ended
    const std::string self = ownThread();
    EXPECT_EQ(wakeUps(), (std::vector<std::string>{self, self, self}));
}

// A console program may open or enable the source before it has made any window call, and the source may speak
// before its first GetMessage: on an empty feeder it asks to be closed, and while it is only open it tells of a start
// at the device. Each case runs on a thread of its own, which has never looked for a message.
TEST_F(MessageLoop, KeepsTheWakeForAThreadThatHasNotLookedForMessagesYet) {
    configure("[Logging]\nlevel=info\n");
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "opened by that thread" : "enabled by that thread");
        if (!opens)
            open();
        const size_t posted = wakeUps().size();
        TW_UINT16 heard = MSG_NULL;
        std::thread([&] {
            if (opens) {
                ASSERT_EQ(host.open(), success());
                ASSERT_EQ(host.setArray(CAP_DEVICEEVENT, {KESDE_START}), success());
                ASSERT_TRUE(firmware.startAtDevice());
            } else {
                ASSERT_EQ(sendEnable(nullptr), success()); // on the empty feeder
            }
            ASSERT_TRUE(eventually([&] { return wakeUps().size() > posted; }));
            EXPECT_EQ(wakeUps().back(), ownThread());
            heard = app.awaitMessage();
        }).join();
        EXPECT_EQ(heard, opens ? MSG_DEVICEEVENT : MSG_CLOSEDSREQ) << "The wake-up was lost";
        if (!opens)
            require(host.disable());
        require(host.close());
    }
}

} // namespace
} // namespace kestra::test
