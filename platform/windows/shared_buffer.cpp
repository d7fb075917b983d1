#include "platform/shared_buffer.h"

#include <windows.h>

namespace kestra::platform {

uint8_t* SharedBuffer::allocate(size_t size) {
    return static_cast<uint8_t*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

void SharedBuffer::Free::operator()(uint8_t* data) const {
    VirtualFree(data, 0, MEM_RELEASE);
}

} // namespace kestra::platform
