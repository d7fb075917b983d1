// Serves as a German language module, and as the localisation library of a German host.
#include "platform/library.h"

#include <cstdint>

void kestra::platform::onLibraryLoad() {}
void kestra::platform::onLibraryUnload() {}

extern "C" void PixLocalizeGetLanguage(uint32_t* language) {
    *language = 0x0407;
}
