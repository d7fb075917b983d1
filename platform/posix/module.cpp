/*
 * Finds, loads and pins shared libraries through the dynamic linker. A search prefers a library
 * that the process already has and only then tries the program's own directory. Both ways end in
 * dlopen, so a non-null handle carries a reference, which Unload gives back with dlclose. A
 * failure shows as an empty Module or an empty path.
 */
#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>

namespace kestra::platform {
namespace {

// Windows knows a loaded library by its bare file name, wherever it came from.
std::filesystem::path loadedFileNamed(std::string_view name) {
    struct Search {
        std::string_view name;
        std::filesystem::path found;
    } search{name};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& wanted = *static_cast<Search*>(data);
            if (std::filesystem::path(info->dlpi_name).filename() == wanted.name)
                wanted.found = info->dlpi_name;
            // Any value but 0 ends the walk, so the first match wins.
            return wanted.found.empty() ? 0 : 1;
        },
        &search);
    return search.found;
}

} // namespace

const char* const LIBUSB_NAME = "libusb-1.0.so.0";

Module Module::load(const std::filesystem::path& file) {
    std::error_code error;
    // dlopen looks through the linker's search path when a name has no slash. An absolute path
    // rules that out: "libx.so" in /opt/app becomes /opt/app/libx.so.
    const auto absolute = std::filesystem::absolute(file, error);
    return Module(error ? nullptr : dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL));
}

Module Module::search(std::string_view name) {
    Module module = loaded(name);
    return module ? std::move(module) : load(programPath().parent_path() / name);
}

Module Module::loaded(std::string_view name) {
    const auto file = loadedFileNamed(name);
    // RTLD_NOLOAD maps nothing: it takes a further reference if the library is still there, and
    // otherwise gives null.
    return Module(file.empty() ? nullptr : dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD));
}

// The temporary Module closes its reference at once, but RTLD_NODELETE stays with the library,
// which is then not unmapped when the last handle goes.
void Module::pin() const {
    if (m_handle)
        Module(dlopen(path().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE));
}

std::filesystem::path Module::path() const {
    const link_map* map = nullptr;
    return m_handle && dlinfo(handle(), RTLD_DI_LINKMAP, &map) == 0 ? map->l_name : "";
}

void* Module::find(const char* name) const {
    return m_handle ? dlsym(handle(), name) : nullptr;
}

void Module::Unload::operator()(void* handle) const {
    dlclose(handle);
}

std::filesystem::path ownModulePath() {
    Dl_info info{};
    link_map* map = nullptr;
    // The address of a constant defined in this file tells which loaded object holds this code.
    if (!dladdr1(&LIBUSB_NAME, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP))
        return {};
    // The linker gives the main program an empty name, so code linked into it takes the program's
    // path.
    return *map->l_name ? map->l_name : programPath();
}

std::filesystem::path programPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

} // namespace kestra::platform
