#include "platform/resources.h"

#include "platform/windows/code_page.h"

// The linker's name for the start of the module, which is its handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace kestra::platform {

void* ownModuleHandle() {
    return &__ImageBase;
}

std::string loadString(void* moduleHandle, uint32_t id) {
    // Without a buffer size we are shown the resource itself, which is not terminated.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(static_cast<HINSTANCE>(moduleHandle), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? narrow({text, static_cast<size_t>(length)}) : "";
}

uint32_t userLanguage() {
    return GetUserDefaultLangID();
}

} // namespace kestra::platform
