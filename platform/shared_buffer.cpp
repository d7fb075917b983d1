/*
 * Builds buffers on top of the platform's allocate and Free: new and zeroed, copied, or adopted
 * from elsewhere.
 */
#include "platform/shared_buffer.h"

#include <algorithm>
#include <new>

namespace kestra::platform {

// An empty buffer still gets one byte, so it tests true although size() is 0.
SharedBuffer::SharedBuffer(size_t size) : m_data(allocate(std::max<size_t>(size, 1))), m_size(size) {
    if (!m_data)
        throw std::bad_alloc();
}

SharedBuffer SharedBuffer::adopt(void* data, size_t size) noexcept {
    SharedBuffer buffer;
    buffer.m_data.reset(static_cast<uint8_t*>(data));
    buffer.m_size = data ? size : 0;
    return buffer;
}

SharedBuffer SharedBuffer::copyOf(std::span<const uint8_t> bytes) {
    SharedBuffer buffer(bytes.size());
    std::ranges::copy(bytes, buffer.data());
    return buffer;
}

SharedBuffer SharedBuffer::fromText(std::string_view text, size_t minimumSize) {
    // The zero fill supplies the NUL. "abc" takes 4 bytes, or with a minimum of 16 all 16, the
    // last 13 of them zero.
    SharedBuffer buffer(std::max(text.size() + 1, minimumSize));
    std::ranges::copy(text, buffer.as<char>());
    return buffer;
}

} // namespace kestra::platform
