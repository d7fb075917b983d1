#include "logging/callback_log.h"

#include <cstdio>

namespace kestra {

void CallbackLog::operator()(uint32_t level, const char* format, ...) const noexcept {
    const LogCallback_t callback = m_callback;
    if (level > m_level || !callback)
        return;

    // On the stack, so that running out of memory can still be logged.
    char line[MAX_LINE_LENGTH + 1];
    const size_t start = std::string_view(m_prefix).copy(line, MAX_LINE_LENGTH);
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line + start, sizeof line - start, format, arguments);
    va_end(arguments);

    if (m_delivery == Delivery::Concurrent)
        return callback(line);
    const platform::Lock lock(m_mutex);
    callback(line);
}

} // namespace kestra
