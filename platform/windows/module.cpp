#include "platform/module.h"

#include "platform/files.h"

#include <windows.h>

#include <string>

namespace kestra::platform {
namespace {

std::filesystem::path fileOf(HMODULE module) {
    constexpr DWORD LONGEST_PATH = 32768;
    std::wstring file(LONGEST_PATH, L'\0');
    file.resize(GetModuleFileNameW(module, file.data(), LONGEST_PATH));
    return file;
}

HMODULE moduleAt(const void* address, DWORD flags) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | flags, static_cast<LPCWSTR>(address), &module);
    return module;
}

} // namespace

const char* const LIBUSB_NAME = "libusb-1.0.dll";

Module Module::load(const std::filesystem::path& file) {
    // The altered search path is defined for backslashes only.
    const auto preferred = std::filesystem::path(file).make_preferred();
    return Module(LoadLibraryExW(preferred.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

Module Module::search(std::string_view name) {
    return Module(LoadLibraryW(toPath(name).c_str()));
}

Module Module::loaded(std::string_view name) {
    HMODULE module = nullptr;
    GetModuleHandleExW(0, toPath(name).c_str(), &module);
    return Module(module);
}

void Module::pin() const {
    if (m_handle)
        moduleAt(handle(), GET_MODULE_HANDLE_EX_FLAG_PIN);
}

std::filesystem::path Module::path() const {
    return m_handle ? fileOf(static_cast<HMODULE>(handle())) : std::filesystem::path();
}

void* Module::find(const char* name) const {
    return m_handle ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle()), name)) : nullptr;
}

void Module::Unload::operator()(void* handle) const {
    FreeLibrary(static_cast<HMODULE>(handle));
}

std::filesystem::path ownModulePath() {
    const HMODULE module = moduleAt(&LIBUSB_NAME, GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT);
    return module ? fileOf(module) : std::filesystem::path();
}

std::filesystem::path programPath() {
    return fileOf(nullptr);
}

} // namespace kestra::platform
