// Applications that sleep in GetMessage until their callback has heard from the source. The manager calls that
// callback on the thread that notified and posts nothing, so only the source can wake the application's thread.
#include "platform/memory.h"
#include "platform/message_window.h"
#include "simulator/pages/page.h"
#include "tests/TW_DS/source_fixture.h"
#include "tests/support/message_loop_application.h"

namespace kestra::test {
namespace {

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

    TW_UINT16 enable(void* parent) {
        TW_USERINTERFACE request{.ShowUI = false, .ModalUI = false, .hParent = parent};
        require(control(DAT_USERINTERFACE, MSG_ENABLEDS, &request));
        return app.awaitMessage();
    }

    // A batch of three sheets, then a job on the empty feeder, which the source asks to be closed.
    void scanAndClose(TW_UINT16 mechanism, void* parent, const std::function<Images()>& expected) {
        open();
        set(ICAP_XFERMECH, mechanism);
        firmware.loadPaper(3);
        ASSERT_EQ(enable(parent), MSG_XFERREADY) << "The application was not woken for its first image";
        const Images taken = app.takeBatch(mechanism);
        EXPECT_EQ(taken, expected());
        require(host.disable());

        app.heard(MSG_NULL); // a request to close the first job, had it come before the disable, is forgotten
        ASSERT_EQ(enable(parent), MSG_CLOSEDSREQ) << "The application was not woken on the empty feeder";
        require(host.disable());
        require(host.close());
    }

    MessageLoopApplication app;
};

TEST_F(MessageLoop, WakesTheParentWindowOfAnApplicationThatTakesItsImagesNatively) {
    const platform::MessageWindow window;
    scanAndClose(TWSX_NATIVE, window.handle(), [&] {
        Images dibs;
        for (const auto& sent : firmware.takeSentImages())
            dibs.emplace_back(sent.file.begin() + 14, sent.file.end());
        EXPECT_EQ(dibs.size(), 6U);
        return dibs;
    });
}

TEST_F(MessageLoop, WakesTheThreadOfAnApplicationThatTakesItsImagesByMemory) {
    scanAndClose(TWSX_MEMORY, nullptr, [&] {
        Images rows;
        for (const auto& sent : firmware.takeSentImages())
            rows.push_back(paddedRows(sent.page));
        EXPECT_EQ(rows.size(), 6U);
        return rows;
    });
}

} // namespace
} // namespace kestra::test
