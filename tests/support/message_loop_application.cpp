#include "tests/support/message_loop_application.h"

#include "TW_DS/twain/names.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace kestra::test {

using namespace kestra::twain;
namespace {

void expect(TW_UINT16 answer, TW_UINT16 expected, const char* request) {
    if (answer != expected)
        throw std::runtime_error(std::string(request) + " was answered with " + std::to_string(answer) + '.');
}

} // namespace

MessageLoopApplication::MessageLoopApplication(Manager manager, bool pumpsEvents, std::chrono::milliseconds patience)
    : m_manager(std::move(manager)), m_pumpsEvents(pumpsEvents), m_patience(patience) {
    // Its thread has a message queue from here on, as one has that made a window or looked for a message. Until then
    // nothing could be posted to it.
    MSG none;
    PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE);
}

TW_UINT16 MessageLoopApplication::awaitMessage() {
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(m_patience.count()), nullptr);
    TW_UINT16 message = MSG_NULL;
    MSG windowMessage;
    // It looks at what it heard only after a window message, as many applications do. So it needs waking even when
    // the source spoke before it went to sleep, and whether it is woken does not depend on how the threads ran.
    do {
        if (GetMessageW(&windowMessage, nullptr, 0, 0) <= 0 ||
            (windowMessage.message == WM_TIMER && windowMessage.wParam == timer))
            break;
        if (m_pumpsEvents) {
            TW_EVENT event{&windowMessage, MSG_NULL};
            if (m_manager.toSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) == TWRC_DSEVENT) {
                heard(event.TWMessage);
                continue;
            }
        }
        TranslateMessage(&windowMessage);
        DispatchMessageW(&windowMessage);
    } while ((message = m_heard.exchange(MSG_NULL)) == MSG_NULL);
    KillTimer(nullptr, timer);
    return message;
}

std::vector<std::vector<uint8_t>> MessageLoopApplication::takeBatch(TW_UINT16 mechanism) {
    std::vector<std::vector<uint8_t>> images;
    TW_PENDINGXFERS pending{};
    do {
        images.push_back(mechanism == TWSX_NATIVE ? transferNative() : transferMemory());
        expect(m_manager.toSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS, "MSG_ENDXFER");
    } while (pending.Count != 0);
    return images;
}

std::vector<uint8_t> MessageLoopApplication::transferNative() {
    TW_HANDLE dib = nullptr;
    expect(m_manager.toSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_XFERDONE, "DAT_IMAGENATIVEXFER");
    return m_manager.takeBlock(dib);
}

std::vector<uint8_t> MessageLoopApplication::transferMemory() {
    TW_SETUPMEMXFER setup{};
    expect(m_manager.toSource(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS, "DAT_SETUPMEMXFER");
    std::vector<uint8_t> buffer(setup.Preferred);
    std::vector<uint8_t> rows;
    TW_UINT16 answer = TWRC_SUCCESS;
    while (answer == TWRC_SUCCESS) {
        TW_IMAGEMEMXFER strip{};
        strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, buffer.data()};
        answer = m_manager.toSource(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
        if (answer != TWRC_SUCCESS && answer != TWRC_XFERDONE)
            expect(answer, TWRC_XFERDONE, "DAT_IMAGEMEMXFER");
        rows.insert(rows.end(), buffer.begin(), buffer.begin() + strip.BytesWritten);
    }
    return rows;
}

} // namespace kestra::test
