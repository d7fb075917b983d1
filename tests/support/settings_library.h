#pragma once

#include "platform/module.h"
#include "tests/support/recorder.h"
#include "tests/support/sandbox.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace kestra::test {

// Installs the stand-in for KesUI.dll (target stand_in_ui) and records what it is asked. A test hands an edited profile
// back by calling the API's ProfileUI itself.
class SettingsLibrary {
public:
    struct Call {
        bool open; // OpenUI, or else CloseUI
        std::array<void*, 4> arguments;

        bool operator==(const Call&) const = default;
    };

    using Listener = uint32_t (*)(SettingsLibrary*, const Call&);

    // `folder` holds a copy of KesApi.dll, as Sandbox::install makes one. Create this before connecting.
    explicit SettingsLibrary(const std::filesystem::path& folder) {
        std::filesystem::copy_file(binaryFolder() / "StandInUI.dll", folder / "KesUI.dll");
        m_library = platform::Module::load(folder / "KesUI.dll");
        void (*setListener)(Listener, SettingsLibrary*) = nullptr;
        if (!m_library.bind(setListener, "SetListener"))
            throw std::runtime_error("The stand-in for KesUI.dll cannot be loaded.");
        setListener(record, this);
    }

    Recorder<Call> calls;
    std::atomic<uint32_t> result = 0; // of both functions
    std::function<void()> onCall;     // runs inside both, as the application's window procedure may

private:
    static uint32_t record(SettingsLibrary* self, const Call& call) {
        if (self->onCall)
            self->onCall();
        self->calls.add(call);
        return self->result;
    }

    platform::Module m_library;
};

} // namespace kestra::test
