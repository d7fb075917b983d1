/*
 * Takes zeroed memory from the C heap with calloc and returns it with free.
 */
#include "platform/shared_buffer.h"

#include <cstdlib>

namespace kestra::platform {

uint8_t* SharedBuffer::allocate(size_t size) {
    return static_cast<uint8_t*>(std::calloc(size, 1));
}

void SharedBuffer::Free::operator()(uint8_t* data) const {
    std::free(data);
}

} // namespace kestra::platform
