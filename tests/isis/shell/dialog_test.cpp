#include "isis/shell/resource_ids.h"
#include "tests/isis/shell/probed_shell.h"
#include "tests/support/recorder.h"

#include <gmock/gmock.h>

#include <windows.h>

#include <thread>

namespace kestra::test {
namespace {

using namespace isis;

constexpr const char* PAGE_SIZES[] = {"Maximum", "A3", "A4", "A5", ""};

// A dialog of the driver's, as its user handles it from another thread.
class Window {
public:
    // Waits for the dialog that has this control.
    explicit Window(int control) {
        const bool found = eventually([&] {
            m_window = FindWindowExA(nullptr, m_window, nullptr, "Kestra Travon USB3");
            return IsWindowVisible(m_window) && GetDlgItem(m_window, control);
        });
        if (!found)
            throw std::runtime_error("The dialog did not open.");
    }

    std::string text(int control) const {
        char text[256] = {};
        GetDlgItemTextA(m_window, control, text, sizeof text);
        return text;
    }

    void click(int button) const { PostMessageA(m_window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

    void press(WPARAM key) const { SendDlgItemMessageA(m_window, IDC_PAGE_SIZE, WM_KEYDOWN, key, 0); }

    void type(const char* text) const {
        SendDlgItemMessageA(m_window, IDC_PAGE_SIZE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetDlgItemTextA(m_window, IDC_PAGE_SIZE, text);
        SendMessageA(m_window, WM_COMMAND, MAKEWPARAM(IDC_PAGE_SIZE, CBN_EDITCHANGE), 0);
    }

private:
    HWND m_window = nullptr;
};

void configure(ProbedShell& shell, const std::function<void(const Window&)>& user) {
    shell.block->pageSizeNames = PAGE_SIZES;
    const std::jthread thread([&] { user(Window(IDC_PAGE_SIZE)); });
    EXPECT_EQ(shell.host.send(PIX_DRV_CONFIGURE), 0);
}

TEST(ConfigureDialog, WritesOnlyAPageSizeThatWasPickedAndConfirmed) {
    const struct {
        const char* before;
        const char* shown;
        std::function<void(const Window&)> action;
        int button;
        const char* after;
    } cases[] = {
        {"1", "A3", [](const Window& dialog) { dialog.press(VK_DOWN); }, IDOK, "2"},
        {"1", "A3", [](const Window& dialog) { dialog.press(VK_DOWN); }, IDCANCEL, "1"},
        {"1", "A3", [](const Window& dialog) { dialog.type("Postcard"); }, IDOK, "1"},
        {"20", "A4", [](const Window&) {}, IDOK, "20"},
    };
    ProbedShell shell;
    ASSERT_EQ(shell.start(), 0);
    for (const auto& row : cases) {
        setDriverSetting("DefaultPageSize", row.before);
        configure(shell, [&](const Window& dialog) {
            EXPECT_EQ(dialog.text(IDC_PAGE_SIZE), row.shown);
            row.action(dialog);
            dialog.click(row.button);
        });
        EXPECT_EQ(driverIni().text("KesUsb3", "DefaultPageSize"), row.after);
    }
    EXPECT_THAT(shell.calls, testing::Not(testing::Contains("290")));
}

TEST(ConfigureDialog, SpeaksTheUsersLanguageWhereItCan) {
    ProbedShell shell;
    shell.installAs("GermanProbe.dll", "KesUsb3.l07");
    setDriverSetting("Language", "7");
    ASSERT_EQ(shell.start(), 0);
    configure(shell, [](const Window& dialog) {
        EXPECT_EQ(dialog.text(IDCANCEL), "Abbrechen");
        EXPECT_EQ(dialog.text(IDC_PAGE_SIZE_LABEL), "Default Paper Size");

        dialog.click(IDC_ABOUT);
        const Window about(IDC_PRODUCT);
        EXPECT_EQ(about.text(IDC_PRODUCT), "Treiber 1.0.0.9 %n");
        EXPECT_THAT(about.text(IDC_TRADEMARK), testing::HasSubstr("ISIS"));
        about.click(IDOK);
        dialog.click(IDCANCEL);
    });
}

} // namespace
} // namespace kestra::test
