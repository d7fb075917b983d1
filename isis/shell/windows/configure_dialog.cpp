/*
 * Asks the user for a page size in a modal dialog and answers the index of the chosen name. Dialog
 * hands its own address to Windows, and the static procedure gets it back from the window to route
 * messages to handle. That calls the derived class's fill once the window exists, and command for
 * controls other than OK and Cancel. The page size dialog opens the About box as a second modal
 * dialog above itself.
 */
#include "isis/shell/configure_dialog.h"

#include "isis/common/version.h"
#include "isis/shell/resource_ids.h"
#include "isis/shell/texts.h"
#include "platform/resources.h"

#include <windows.h>

namespace kestra::isis {
namespace {

constexpr LONG OPEN_LIST_WIDTH = 145; // in dialog units

// A modal dialog of the shell's resources, which OK and Cancel close.
class Dialog {
public:
    // Tells whether the user has confirmed.
    bool run(HWND owner) {
        const auto shell = static_cast<HINSTANCE>(platform::ownModuleHandle());
        // Returns only after the dialog has ended, so the pointer to this object stays valid for
        // the window's whole life. A failure to open gives 0 or -1 and counts as not confirmed.
        return DialogBoxParamA(shell, MAKEINTRESOURCEA(m_id), owner, procedure, reinterpret_cast<LPARAM>(this)) == IDOK;
    }

protected:
    // Keeps a reference, so the block must outlive the dialog.
    Dialog(WORD id, const DriverInitBlock& block) : m_id(id), m_block(block) {}
    ~Dialog() = default;

    virtual void fill() = 0;
    virtual void command(int /*control*/) {}

    const DriverInitBlock& block() const { return m_block; }
    HWND window() const { return m_window; }
    std::string text(uint32_t id) const { return loadText(m_block.languageModule, id); }
    void label(int control, const std::string& text) const { SetDlgItemTextA(m_window, control, text.c_str()); }

private:
    // The try covers the whole function, because no exception may pass through the Windows code
    // that calls it. A failure closes the dialog as Cancel does.
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) try {
        if (message == WM_INITDIALOG)
            SetWindowLongPtrA(window, DWLP_USER, lParam);
        // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG. The pointer is
        // still null then, and the answer 0 leaves them to the default handling.
        auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
        return dialog && dialog->handle(window, message, LOWORD(wParam));
    } catch (...) {
        return EndDialog(window, IDCANCEL);
    }

    bool handle(HWND window, UINT message, int control) {
        if (message == WM_INITDIALOG) {
            // Must be set before fill, whose calls to label and window() depend on it.
            m_window = window;
            SetWindowTextA(window, text(IDS_CAPTION).c_str());
            fill();
        } else if (message != WM_COMMAND) {
            return false;
        } else if (control == IDOK || control == IDCANCEL) {
            // Esc and the close button arrive as IDCANCEL too.
            EndDialog(window, control);
        } else {
            command(control);
        }
        // For WM_INITDIALOG, true also lets Windows set the initial focus.
        return true;
    }

    const WORD m_id;
    const DriverInitBlock& m_block;
    HWND m_window = nullptr;
};

class AboutBox final : public Dialog {
public:
    explicit AboutBox(const DriverInitBlock& block) : Dialog(IDD_ABOUT, block) {}

private:
    void fill() override {
        // A translation is no format to be trusted with printf.
        constexpr std::string_view PLACEHOLDER = "%s";
        std::string product = text(IDS_ABOUT_PRODUCT);
        // Replaces the first placeholder only; a text without one is shown as it is.
        if (const size_t at = product.find(PLACEHOLDER); at != product.npos)
            product.replace(at, PLACEHOLDER.size(), KESTRA_ISIS_VERSION);
        label(IDC_PRODUCT, product);
        label(IDC_NOTICE, text(IDS_NOTICE));
        label(IDC_TRADEMARK, text(IDS_TRADEMARK));
    }
};

class PageSizeDialog final : public Dialog {
public:
    PageSizeDialog(const DriverInitBlock& block, int32_t current) : Dialog(IDD_CONFIGURE, block), m_current(current) {}

    std::optional<int32_t> picked() const { return m_picked; }

private:
    void fill() override {
        label(IDC_PAGE_SIZE_LABEL, text(IDS_PAGE_SIZE));
        label(IDC_ABOUT, text(IDS_ABOUT));
        label(IDCANCEL, text(IDS_CANCEL));
        if (!block().pageSizeNames)
            return;

        const HWND list = GetDlgItem(window(), IDC_PAGE_SIZE);
        // The list ends with an empty string, not a null pointer. Indexes going in and out count
        // the names in this order, so the box must not sort them.
        for (const char* const* name = block().pageSizeNames; **name != '\0'; ++name)
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(*name));
        // An index outside the list, such as -1, leaves nothing selected.
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(m_current), 0);
        EnableWindow(list, TRUE);

        // The box is narrower than the longest names, but its open list need not be.
        RECT open{.right = OPEN_LIST_WIDTH};
        // Converts dialog units to pixels by the dialog's font: at an average character width of 8
        // pixels, 145 units become 145 * 8 / 4 = 290.
        MapDialogRect(window(), &open);
        SendMessageA(list, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(open.right), 0);
    }

    // The notification code is not looked at, so any notification from the box reads the selection
    // again. Without a selection the answer is negative, and an earlier pick stays.
    void command(int control) override {
        if (control == IDC_ABOUT) {
            AboutBox(block()).run(window());
        } else if (control == IDC_PAGE_SIZE) {
            // There is no selection while the box holds a text that the user has typed.
            if (const LRESULT selection = SendDlgItemMessageA(window(), control, CB_GETCURSEL, 0, 0); selection >= 0)
                m_picked = static_cast<int32_t>(selection);
        }
    }

    const int32_t m_current;
    std::optional<int32_t> m_picked;
};

} // namespace

std::optional<int32_t> askForPageSize(const DriverInitBlock& block, void* ownerWindow, int32_t current) {
    PageSizeDialog dialog(block, current);
    // Confirming without a pick also answers nothing, so the caller cannot tell it from Cancel.
    return dialog.run(static_cast<HWND>(ownerWindow)) ? dialog.picked() : std::nullopt;
}

} // namespace kestra::isis
