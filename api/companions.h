#pragma once

#include "api/callbacks.h"
#include "api/library_paths.h"
#include "platform/module.h"
#include "protocol/transport_exports.h"

namespace kestra::api {

// The two libraries beside this one. They are loaded afresh for every connection and unloaded with this object.
class Companions {
public:
    using OpenUiFunction = uint32_t(void* a, void* aAgain, void* b, void* c);
    using CloseUiFunction = uint32_t(bool local, void* a, void* b, void* c);

    explicit Companions(Callbacks& callbacks) : m_callbacks(callbacks) {}

    // The settings library's callbacks go with it, unless somebody else keeps it loaded.
    ~Companions();

    // Loads and binds both, and gives the result for ScannerConnect. The settings library need not be there.
    uint32_t load(const LibraryPaths& settings);

    protocol::TransportFunctions usb;

    // Null without the settings library.
    OpenUiFunction* OpenUI = nullptr;
    CloseUiFunction* CloseUI = nullptr;

private:
    Callbacks& m_callbacks;
    platform::Module m_ui;
    platform::Module m_transport;
};

} // namespace kestra::api
