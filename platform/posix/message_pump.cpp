#include "platform/message_pump.h"

namespace kestra::platform {

void dispatchWindowMessage() {}

} // namespace kestra::platform
