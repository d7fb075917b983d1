#pragma once

namespace kestra::platform {

// Takes one waiting window message of this thread, if there is one, and dispatches it. The application's window
// procedure may call back into the library, so hold no lock. Natively there are no windows.
void dispatchWindowMessage();

} // namespace kestra::platform
