#include "platform/message_pump.h"

#include <windows.h>

namespace kestra::platform {

void dispatchWindowMessage() {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace kestra::platform
