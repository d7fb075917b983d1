#pragma once

#include "client/api_functions.h"
#include "isis/bridge/context.h"
#include "isis/bridge/lock_order.h"
#include "isis/bridge/monitor.h"

#include <functional>
#include <optional>
#include <string>

namespace kestra::isis {

struct ApiCallbacks {
    LogCallback_t log = nullptr;
    ControlCallback_t control = nullptr;
    ImageCallback_t image = nullptr;
};

// The API library, and one wrapper for each of its functions that the bridge uses.
//
// Any thread but the API's own may call a wrapper; one call is in the library at a time. Besides the function's own
// results a wrapper answers DRV_ERROR_NOSCANNER without a connection, and DRV_ERROR_TIMEOUT when the call before it
// does not end. The API may run the control callback before a call returns, so never hold the FlowState's lock across
// one.
class ScannerLink {
public:
    explicit ScannerLink(Context& context) : m_context(context) {}

    // ---- The library. Only the host's thread loads and frees it, and only while no other thread uses the link. ----

    // Loads, binds and configures it. After a failure it is not loaded.
    uint32_t LoadKesApi(const ApiCallbacks& callbacks);
    void unload();
    bool isLoaded() const { return static_cast<bool>(m_library); }

    // Takes a line of the API's log.
    void KesLogCB(const char* text) const;

    // ---- The connection ----

    uint32_t ScannerConnect();

    // Does not give up on a call that hangs: ending the connection is what ends that call.
    void ScannerDisconnect();

    // Asks for the versions, which decides the emulator mode. Answers the scanner's model if it has told it.
    std::optional<std::string> readModelName();
    std::optional<int32_t> readMaxScanningSpeed();

    // ---- Scanning ----

    uint32_t SetReady(bool ready);
    uint32_t SetNumberOfSheets(uint32_t sheets);
    uint32_t ScanStart() { return command("ScanStart", m_api.ScanStart); }
    uint32_t ScanStop() { return command("ScanStop", m_api.ScanStop); }
    uint32_t ScanBreak() { return command("ScanBreak()", m_api.ScanBreak); }
    uint32_t ScanContinue() { return command("ScanContinue()", m_api.ScanContinue); }
    uint32_t SwitchFeeder(uint32_t position) { return moveSwitch("SwitchFeeder", m_api.SwitchFeeder, position); }
    uint32_t SwitchOutput(uint32_t position) { return moveSwitch("SwitchOutput", m_api.SwitchOutput, position); }
    uint32_t SwitchRear(uint32_t position) { return moveSwitch("SwitchRear", m_api.SwitchRear, position); }

    // When the call is refused, there are no images and no state.
    uint32_t ImagesAvailable();
    std::optional<uint32_t> GetScannerState();

    // ---- Profiles. A text changes only when the API has handed one out. ----

    uint32_t GetScannerSetup(std::string& text) { return readSetup("GetScannerSetup", m_api.GetScannerSetup, text); }
    uint32_t GetScannerSetupDefault(std::string& text);
    uint32_t SetScannerSetup(const std::string& text);
    uint32_t GetScannerSetupListSync(std::string& list);
    uint32_t GetScannerSetupRemoteName(std::string& name);
    uint32_t SelectScannerSetup(const std::string& name);
    uint32_t SetCounter(uint32_t counter, uint32_t value);
    uint32_t OpenUIAsync(void* owner);

    // The emulator cannot read a value that is not set: it gets zeros in its place.
    void MaskEmulatorSchema(std::string& text) const;

private:
    // What a call is refused without. Each includes those before it.
    enum class Needs { Library, Guard, Connection };

    // What a function that hands out a text has answered.
    struct Answer {
        std::string function;
        uint32_t result = ERR_NOERROR;
        const void* buffer = nullptr; // released already
        std::string text;

        bool hasText() const { return result == ERR_NOERROR && !text.empty(); }
    };

    using Invocation = std::function<uint32_t()>;
    using Description = std::function<std::string(uint32_t result)>;
    using TextDescription = std::string (*)(const Answer& answer);
    using Query = uint32_t (*)(char** text);

    class CommandGuard;

    uint32_t BindKesApi();
    uint32_t configure(const ApiCallbacks& callbacks);

    uint32_t call(Needs needs, const std::string& label, const Invocation& invoke, const Description& describe);
    uint32_t command(const std::string& label, const Invocation& invoke);
    uint32_t moveSwitch(const char* name, uint32_t (*function)(uint32_t), uint32_t position);
    uint32_t query(const std::string& name, Query function, std::string& text, TextDescription describe);
    uint32_t readSetup(const std::string& name, Query function, std::string& text);
    uint32_t readName(const std::string& name, Query function, std::string& text);

    Context& m_context;
    platform::Module m_library;
    ApiFunctions m_api;
    Monitor<bool> m_callRunning{lock_order::COMMAND_GUARD, false};
};

} // namespace kestra::isis
