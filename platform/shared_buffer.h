#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

namespace kestra::platform {

// Memory that can cross a library boundary: whoever holds it last releases it, in whichever library. On Windows it is
// VirtualAlloc's. Natively it is the heap's, so that the sanitizers see a leak or a second release.
class SharedBuffer {
public:
    SharedBuffer() = default;

    // Zero-filled. Throws std::bad_alloc.
    explicit SharedBuffer(size_t size);

    SharedBuffer(SharedBuffer&& other) noexcept
        : m_data(std::move(other.m_data)), m_size(std::exchange(other.m_size, 0)) {}

    SharedBuffer& operator=(SharedBuffer&& other) noexcept {
        m_data = std::move(other.m_data);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    // Takes over what another library handed across, which may be null. `size` is what is known to be there.
    static SharedBuffer adopt(void* data, size_t size = 0) noexcept;

    static SharedBuffer copyOf(std::span<const uint8_t> bytes);

    // The text with its NUL, in a buffer of at least `minimumSize` bytes.
    static SharedBuffer fromText(std::string_view text, size_t minimumSize = 0);

    explicit operator bool() const { return m_data != nullptr; }
    uint8_t* data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    std::span<uint8_t> bytes() const { return {data(), m_size}; }

    template <class T>
    T* as() const {
        return reinterpret_cast<T*>(data());
    }

    // Hands the memory across a boundary.
    template <class T = void>
    T* release() {
        m_size = 0;
        return reinterpret_cast<T*>(m_data.release());
    }

private:
    struct Free {
        void operator()(uint8_t* data) const;
    };

    static uint8_t* allocate(size_t size);

    std::unique_ptr<uint8_t, Free> m_data;
    size_t m_size = 0;
};

} // namespace kestra::platform
