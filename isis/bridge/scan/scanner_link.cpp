#include "isis/bridge/scan/scanner_link.h"

#include "isis/common/driver_text.h"
#include "isis/common/file_version_line.h"
#include "platform/shared_buffer.h"
#include "platform/worker.h"
#include "profile/scanner_description.h"
#include "profile/text_reader.h"

#include <cinttypes>

namespace kestra::isis {
namespace {

using platform::formatText;

constexpr const char* CLIENT_NAME = "R&T";
constexpr std::chrono::milliseconds CONFIGURATION_PAUSE{100};

// The first level of the API's log at which its keep-alive traffic is of interest.
constexpr uint32_t LOG_LEVEL_PING = 2;

// Only logged, as the result of an optional function that the API lacks.
constexpr uint32_t RESULT_NOT_BOUND = 302;

// Stands in for the version of an emulator that has none of its own.
constexpr const char* EMULATOR_VERSION = "Z31 Emulator - 00000000 - Profile 56 - Firmware 0.0 - Build 0";
constexpr size_t MAX_MODEL_LENGTH = 30;

struct Export {
    const char* name;
    bool required = true;
};

// clang-format off
constexpr Export EXPORTS[] = {
    {"ScannerConnect"}, {"ScannerDisconnect"}, {"GetScannerSetup"}, {"GetScannerVersion"},
    {"GetScannerVersionConfig", false}, {"GetApiVersion"}, {"GetScannerSetupDefault"}, {"SetScannerSetup"},
    {"GetScannerSetupList"}, {"GetScannerSetupListSync"}, {"SelectScannerSetup"}, {"SetReady"}, {"ImagesAvailable"},
    {"GetScannerState"}, {"GetFeederLoaded"}, {"OpenUIAsync"}, {"CloseUI"}, {"SetNumberOfSheets"}, {"SwitchFeeder"},
    {"SwitchOutput"}, {"SwitchRear"}, {"SetCounter"}, {"ScanStart"}, {"ScanStop"}, {"ScanBreak"}, {"ScanContinue"},
    {"SetCB_ScannerControlCB"}, {"SetCB_ImageCB"}, {"Config_KesApi"}, {"GetScannerSetupRemoteName", false},
};
// clang-format on

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

// How most result lines read.
std::string resultLine(const std::string& label, uint32_t result) {
    return formatText("%s %u %s", label.c_str(), result, ResultName(result));
}

auto describedAs(std::string label) {
    return [label = std::move(label)](uint32_t result) { return resultLine(label, result); };
}

// The text up to the first "-", with "_" for the blanks inside it.
std::string VersionToken(std::string_view version) {
    version = version.substr(0, std::min(version.find('-'), MAX_MODEL_LENGTH));
    return joinWords(version.substr(std::min(version.find_first_not_of(' '), version.size())));
}

} // namespace

// Lets one call into the API at a time.
class ScannerLink::CommandGuard {
public:
    explicit CommandGuard(ScannerLink& link) : m_link(link) {
        auto running = m_link.m_callRunning.lock();
        m_held = running.waitFor(m_link.m_context.timeouts.commandGuard, [&] { return !*running; });
        if (m_held)
            *running = true;
        else
            m_link.m_context.log(" KesUsb3: Command timeout, previous command blocked!");
    }

    ~CommandGuard() {
        if (m_held)
            *m_link.m_callRunning.lock() = false;
    }

    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

    explicit operator bool() const { return m_held; }

private:
    ScannerLink& m_link;
    bool m_held;
};

uint32_t ScannerLink::call(Needs needs, const std::string& label, const Invocation& invoke,
                           const Description& describe) {
    m_context.log("[KesCmd] %s >>>", label.c_str());
    if (needs == Needs::Connection ? !m_context.state.connected : !isLoaded())
        return DRV_ERROR_NOSCANNER;

    uint32_t result = DRV_ERROR_TIMEOUT;
    if (const CommandGuard guard(*this); guard || needs == Needs::Library)
        result = invoke();
    else
        return result;

    if (m_context.log.enabled())
        m_context.log("[KesCmd] %s", describe(result).c_str());
    return result;
}

uint32_t ScannerLink::command(const std::string& label, const Invocation& invoke) {
    return call(Needs::Connection, label, invoke, describedAs(label));
}

uint32_t ScannerLink::query(const std::string& name, Query function, std::string& text, TextDescription describe) {
    Answer answer{name};
    const auto invoke = [&] {
        char* buffer = nullptr;
        answer.result = function(&buffer);
        answer.buffer = buffer;
        answer.text = takeText(buffer);
        if (answer.hasText())
            text = answer.text;
        return answer.result;
    };
    return call(Needs::Connection, name, invoke, [&](uint32_t) { return describe(answer); });
}

// ---- The library ----

uint32_t ScannerLink::LoadKesApi(const ApiCallbacks& callbacks) {
    const DriverInitBlock& block = m_context.block;
    char path[PATH_SIZE] = "";
    m_library = platform::Module(block.loadLibrary(API_LIBRARY_NAME.data(), nullptr, path, true));
    if (!m_library)
        return DRV_ERROR_KESAPI;

    if (m_context.log.enabled()) {
        for (const char* neighbour : {"KesUsb.dll", "KesUI.dll"})
            block.logPrintf("%s", FileVersionLine(std::string(folderOf(path)) + neighbour).c_str());
    }

    uint32_t result = BindKesApi();
    if (result == ERR_NOERROR)
        result = configure(callbacks);
    if (result != ERR_NOERROR)
        m_library = {};
    return result;
}

uint32_t ScannerLink::BindKesApi() {
    uint32_t result = ERR_NOERROR;
    for (const auto& [name, required] : EXPORTS) {
        if (m_api.bind(m_library, name))
            continue;
        m_context.log(" KesApi.dll %s undefined", name);
        if (required)
            result = DRV_ERROR_KESAPI_FUNC_MISS;
    }
    return result;
}

uint32_t ScannerLink::configure(const ApiCallbacks& callbacks) {
    ApiConfig_t config{};
    if (m_context.log.enabled(LOG_API))
        config = {callbacks.log, m_context.block.apiLogLevel, m_context.block.usbLogLevel};
    config.apiqueue = static_cast<uint32_t>(m_context.settings.kesApiImageQueue);
    call(
        Needs::Guard, formatText("Config_KesApi %u,%u,%u", config.apilevel, config.usblevel, config.apiqueue),
        [&] { return m_api.Config_KesApi(&config); }, describedAs("Config_KesApi"));
    platform::sleepFor(CONFIGURATION_PAUSE);

    const auto setCallback = [&](const char* name, auto setter, auto callback) {
        return call(
            Needs::Guard, name, [&] { return setter(callback); },
            describedAs(formatText("%s %" PRIxPTR, name, reinterpret_cast<uintptr_t>(callback))));
    };
    const uint32_t result = setCallback("SetCB_ScannerControlCB", m_api.SetCB_ScannerControlCB, callbacks.control);
    return result ? result : setCallback("SetCB_ImageCB", m_api.SetCB_ImageCB, callbacks.image);
}

void ScannerLink::unload() {
    m_context.log(" KesUsb3: Enter FreeLibrary");
    m_library = {};
    m_context.log(" KesUsb3: FreeLibrary Ok");
}

void ScannerLink::KesLogCB(const char* text) const {
    if (m_context.block.apiLogLevel >= LOG_LEVEL_PING || !(contains(text, "ping") || contains(text, "pong")))
        m_context.log("  %s", text);
}

// ---- The connection ----

uint32_t ScannerLink::ScannerConnect() {
    const uint32_t result = call(
        Needs::Guard, formatText("ScannerConnect( '%s',%d,%d)", CLIENT_NAME, KES_SCHEMA_CURRENT, KES_SCHEMA_OLDEST),
        [&] { return m_api.ScannerConnect(CLIENT_NAME, KES_SCHEMA_CURRENT, KES_SCHEMA_OLDEST); },
        describedAs("ScannerConnect"));
    m_context.state.connected = result == ERR_NOERROR;
    return result;
}

void ScannerLink::ScannerDisconnect() {
    // First of all, so that no other thread begins another call.
    m_context.state.connected = false;
    call(Needs::Library, "ScannerDisconnect", m_api.ScannerDisconnect, describedAs("ScannerDisconnect"));
}

std::optional<std::string> ScannerLink::readModelName() {
    const auto describe = [](const Answer& answer) {
        return answer.hasText() ? resultLine(answer.function + " " + answer.text, answer.result)
                                : resultLine(answer.function, answer.result) + " --> NULL";
    };
    std::string apiVersion;
    query("GetApiVersion", m_api.GetApiVersion, apiVersion, describe);

    std::string version;
    if (query("GetScannerVersion", m_api.GetScannerVersion, version, describe) != ERR_NOERROR)
        return std::nullopt;
    if (contains(version, "dummy"))
        version = EMULATOR_VERSION;
    m_context.state.emulatorMode = contains(version, "Emulator");
    return VersionToken(version);
}

std::optional<int32_t> ScannerLink::readMaxScanningSpeed() {
    const Query notBound = [](char**) { return RESULT_NOT_BOUND; };
    std::string text;
    query("GetScannerVersionConfig", m_api.GetScannerVersionConfig ? m_api.GetScannerVersionConfig : notBound, text,
          [](const Answer& answer) { return resultLine(answer.function, answer.result); });
    try {
        VersionConfig config;
        readRecord(text, config);
        return config.number10;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// ---- Scanning ----

uint32_t ScannerLink::SetReady(bool ready) {
    return command(ready ? "SetReady(TRUE)" : "SetReady(FALSE)", [&] { return m_api.SetReady(ready); });
}

uint32_t ScannerLink::SetNumberOfSheets(uint32_t sheets) {
    return command(formatText("SetNumberOfSheets(%u)", sheets), [&] { return m_api.SetNumberOfSheets(sheets); });
}

uint32_t ScannerLink::moveSwitch(const char* name, uint32_t (*function)(uint32_t), uint32_t position) {
    const std::string label = formatText("%s(%u)", name, position);
    return call(
        Needs::Connection, label, [&] { return function(position); }, describedAs(label + " "));
}

uint32_t ScannerLink::ImagesAvailable() {
    uint32_t count = 0;
    call(
        Needs::Connection, "ImagesAvailable", [&] { return count = m_api.ImagesAvailable(); },
        [](uint32_t result) { return formatText("ImagesAvailable %u", result); });
    return count;
}

std::optional<uint32_t> ScannerLink::GetScannerState() {
    std::optional<uint32_t> state;
    call(
        Needs::Connection, "GetScannerState", [&] { return state.emplace(m_api.GetScannerState()); },
        [](uint32_t result) { return formatText("GetScannerState %u %s", result, StateName(result)); });
    return state;
}

// ---- Profiles ----

uint32_t ScannerLink::readSetup(const std::string& name, Query function, std::string& text) {
    const uint32_t result = query(name, function, text, [](const Answer& answer) {
        return resultLine(answer.function, answer.result) + (answer.hasText() ? "" : " --> NULL");
    });
    if (result == ERR_NOERROR) {
        MaskEmulatorSchema(text);
        m_context.log.LogProfileText(text);
    }
    return result;
}

uint32_t ScannerLink::GetScannerSetupDefault(std::string& text) {
    return readSetup("GetScannerSetupDefault", m_api.GetScannerSetupDefault, text);
}

uint32_t ScannerLink::SetScannerSetup(const std::string& text) {
    auto copy = platform::SharedBuffer::fromText(text, KES_TEXT_SIZE);
    const uint32_t result = command("SetScannerSetup", [&] { return m_api.SetScannerSetup(copy.release<char>()); });
    if (!copy)
        m_context.log.LogProfileText(text);
    return result;
}

uint32_t ScannerLink::readName(const std::string& name, Query function, std::string& text) {
    return query(name, function, text, [](const Answer& answer) {
        return answer.hasText() ? formatText("%s %u '%s'", answer.function.c_str(), answer.result, answer.text.c_str())
                                : resultLine(answer.function + formatText(" <%p>", answer.buffer), answer.result);
    });
}

uint32_t ScannerLink::GetScannerSetupListSync(std::string& list) {
    return readName("GetScannerSetupListSync", m_api.GetScannerSetupListSync, list);
}

uint32_t ScannerLink::GetScannerSetupRemoteName(std::string& name) {
    if (!m_api.GetScannerSetupRemoteName)
        return ERR_NOERROR;
    return readName("GetScannerSetupRemoteName", m_api.GetScannerSetupRemoteName, name);
}

uint32_t ScannerLink::SelectScannerSetup(const std::string& name) {
    const std::string label = "SelectScannerSetup('" + name + "')";
    return call(
        Needs::Connection, label, [&] { return m_api.SelectScannerSetup(name.c_str()); },
        [&](uint32_t result) { return formatText("%s %u '%s'", label.c_str(), result, ResultName(result)); });
}

uint32_t ScannerLink::SetCounter(uint32_t counter, uint32_t value) {
    const std::string label = formatText("SetCounter(%u,%d)", counter, static_cast<int32_t>(value));
    return call(
        Needs::Connection, label, [&] { return m_api.SetCounter(counter, value); }, describedAs(label + " "));
}

uint32_t ScannerLink::OpenUIAsync(void* owner) {
    return call(
        Needs::Connection, formatText("OpenUIAsync(%" PRIdPTR ")", reinterpret_cast<intptr_t>(owner)),
        [&] { return m_api.OpenUIAsync(true, owner, nullptr, nullptr); }, describedAs("OpenUIAsync"));
}

void ScannerLink::MaskEmulatorSchema(std::string& text) const {
    if (!m_context.state.emulatorMode)
        return;
    constexpr std::string_view UNSET = "-42";
    for (size_t at = text.find(UNSET); at != text.npos; at = text.find(UNSET, at))
        text.replace(at, UNSET.size(), "000");
}

} // namespace kestra::isis
