#include "TW_DS/log.h"
#include "TW_DS/source_library.h"
#include "platform/library.h"

using namespace kestra;
using namespace kestra::twain;

namespace {

constinit platform::Resident<SourceLibrary> library;

} // namespace

void platform::onLibraryLoad() {}

void platform::onLibraryUnload() {
    library.destroy();
}

extern "C" TW_UINT16 KESTRA_STDCALL DS_Entry(TW_IDENTITY* origin, TW_UINT32 group, TW_UINT16 type, TW_UINT16 message,
                                             TW_MEMREF data) {
    // An application may close the source while its process exits. Our threads are gone then, and nothing can be
    // awaited.
    if (!platform::isAttached())
        return TWRC_FAILURE;
    return platform::guarded(TW_UINT16{TWRC_FAILURE}, logFault, [&] {
        // The first triplet is the manager's, before any other thread knows of the source.
        if (!library)
            library.create();
        return library->source().dsEntry(origin, group, type, message, data);
    });
}
