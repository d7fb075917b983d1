#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace kestra::platform {

// A loaded library, or none. Destroying it gives the library's reference back.
class Module {
public:
    Module() = default;

    // Takes over a handle that release() gave out, possibly in another library.
    explicit Module(void* handle) : m_handle(handle) {}

    // Loads exactly this file. The libraries that it needs are looked for beside it first.
    static Module load(const std::filesystem::path& file);

    // Loads a bare file name through the system's own library search.
    static Module search(std::string_view name);

    // Another reference to a library that the process has loaded already, or none.
    static Module loaded(std::string_view name);

    explicit operator bool() const { return m_handle != nullptr; }

    // Sets `function` to the export of that name, or to null. Tells whether there is one.
    template <class Function>
    bool bind(Function*& function, const char* name) const {
        function = reinterpret_cast<Function*>(find(name));
        return function != nullptr;
    }

    // Keeps the library in the process for good, whatever becomes of the references to it.
    void pin() const;

    std::filesystem::path path() const;
    void* handle() const { return m_handle.get(); }
    void* release() { return m_handle.release(); }

private:
    struct Unload {
        void operator()(void* handle) const;
    };

    void* find(const char* name) const;

    std::unique_ptr<void, Unload> m_handle;
};

// The file of the library, or program, that the calling code is linked into. Empty when it cannot be determined.
std::filesystem::path ownModulePath();

// The file of the program that runs.
std::filesystem::path programPath();

// The file name under which libusb is loaded.
extern const char* const LIBUSB_NAME;

} // namespace kestra::platform
