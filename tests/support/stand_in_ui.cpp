// Stands in for the settings library KesUI.dll. It has no windows: it passes each call on to the test.
#include "platform/library.h"
#include "tests/support/settings_library.h"

namespace {

using kestra::test::SettingsLibrary;

constinit SettingsLibrary::Listener listener = nullptr;
constinit SettingsLibrary* owner = nullptr;

} // namespace

void kestra::platform::onLibraryLoad() {}
void kestra::platform::onLibraryUnload() {}

extern "C" {

void SetListener(SettingsLibrary::Listener function, SettingsLibrary* library) {
    listener = function;
    owner = library;
}

uint32_t OpenUI(void* a, void* aAgain, void* b, void* c) {
    return listener(owner, {.open = true, .arguments = {a, aAgain, b, c}});
}

uint32_t CloseUI(bool local, void* a, void* b, void* c) {
    return listener(owner, {.open = false, .arguments = {reinterpret_cast<void*>(uintptr_t{local}), a, b, c}});
}
}
