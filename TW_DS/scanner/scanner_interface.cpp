/*
 * Loads the scanner API at run time, forwards commands and status questions to it, and brings its
 * callbacks back to one listener. load() fills the function table, connect() registers this
 * object, installs the callbacks and opens the connection, and ScannerDisconnect() ends it.
 * Commands pass through a check that refuses them while a stop is unanswered; status functions
 * skip that check. The callbacks find their object through a process-wide atomic pointer. They
 * take over the API's buffers first, and pass the contents on inside a guard against exceptions.
 */
#include "TW_DS/scanner/scanner_interface.h"

#include "TW_DS/log.h"
#include "platform/text.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace kestra::twain {
namespace {

// In the order in which a missing one is looked for.
constexpr const char* REQUIRED_EXPORTS[] = {"GetScannerSetup",
                                            "GetScannerSetupDefault",
                                            "SetScannerSetup",
                                            "GetScannerState",
                                            "ScannerConnect",
                                            "ScannerDisconnect",
                                            "ScannerOpenUI",
                                            "OpenUIAsync",
                                            "SetNumberOfSheets",
                                            "ScanStart",
                                            "ScanStop",
                                            "ImagesAvailable",
                                            "SetReady",
                                            "GetFeederLoaded",
                                            "GetFeederNextLoaded",
                                            "GetFeederSide",
                                            "IsIccFront",
                                            "IsIccBack",
                                            "ScanBreak",
                                            "ScanContinue",
                                            "GetScannerVersion",
                                            "GetScannerVersionConfig",
                                            "GetScannerServiceParam",
                                            "GetApiVersion",
                                            "SwitchFeeder",
                                            "SwitchOutput",
                                            "SwitchRear",
                                            "SetCounter",
                                            "CloseUI",
                                            "GetScannerSetupList",
                                            "SelectScannerSetup",
                                            "GetScannerSetupRemoteName",
                                            "Config_KesApi",
                                            "SetCB_ScannerControlCB",
                                            "SetCB_ImageCB"};

// The API's callbacks carry no context.
constinit std::atomic<KestraScannerInterface*> registered = nullptr;

// For the callbacks, which the API's threads enter.
void guarded(const char* callback, auto&& body) noexcept {
    // A fault becomes two error records, first the callback's label and then the fault's own text.
    platform::guarded(
        [&](const platform::Fault& fault) {
            writeLogRecord(Severity::Error, callback);
            writeLogRecord(Severity::Error, fault.what());
        },
        body);
}

// Older firmware sends a shorter block. What it lacks is zero.
ImageProperties_t propertiesOf(const ImageInfo_t& info) {
    constexpr size_t START = offsetof(ImageInfo_t, imageproperties);
    ImageProperties_t properties{};
    // The lower bound keeps the subtraction from wrapping around when the length is less than
    // START, and the upper one keeps the copy inside the block. A length of START + 8 copies eight
    // bytes and leaves the rest zero; a length of 0 copies nothing.
    std::memcpy(&properties, &info.imageproperties, std::clamp<size_t>(info.length, START, sizeof info) - START);
    return properties;
}

// Passes the result through unchanged, so that a caller can log and return in one statement.
uint32_t logFailure(const char* operation, uint32_t result) {
    if (result != ERR_NOERROR)
        logError("Error in <kestra::KestraScannerInterface::", operation, ">: ", result);
    return result;
}

} // namespace

KestraScannerInterface::KestraScannerInterface(int apiLevel, int usbLevel, int apiQueue)
    : m_apiLevel(apiLevel), m_usbLevel(usbLevel), m_apiQueue(apiQueue) {}

KestraScannerInterface::~KestraScannerInterface() {
    unregisterCallbacks();
}

// The first missing export ends the loading with an error. The listener is stored before anything
// can fail.
uint32_t KestraScannerInterface::load(const std::filesystem::path& folder, ScannerListener& listener) {
    m_listener = &listener;
    m_library = platform::Module::load(folder / API_LIBRARY_NAME);
    if (!m_library)
        m_library = platform::Module::search(API_LIBRARY_NAME);
    if (!m_library) {
        logError("Could not load <", API_LIBRARY_NAME, ">");
        return ERR_API_MISSING;
    }

    // Binding goes into a local table, which replaces m_api when every export has been found. A
    // half-filled table therefore never gets into use, and after a failed first load the commands
    // still find null pointers.
    ApiFunctions api;
    for (const char* name : REQUIRED_EXPORTS) {
        if (!api.bind(m_library, name)) {
            logError("function <", name, "> missing!");
            return ERR_API_FUNC_MISS;
        }
    }
    m_api = api;
    return ERR_NOERROR;
}

uint32_t KestraScannerInterface::ScannerConnect(const std::string& application) {
    return logFailure("ScannerConnect", connect(application));
}

uint32_t KestraScannerInterface::connect(const std::string& application) {
    // This has to come before the callbacks are installed, because the trampolines drop whatever
    // arrives while the pointer is null.
    registered = this;
    ApiConfig_t config{apiLogCallback, static_cast<uint32_t>(m_apiLevel), static_cast<uint32_t>(m_usbLevel),
                       static_cast<uint32_t>(m_apiQueue)};
    // Without a successful load() the function is null, and call() returns ERR_API_FUNC_MISS here.
    // That is why the lines below can use the table without a test of their own.
    if (const uint32_t result = call(m_api.Config_KesApi, &config))
        return result;
    if (const uint32_t result = m_api.SetCB_ScannerControlCB(scannerControlCallbackTrampoline))
        return result;
    if (const uint32_t result = m_api.SetCB_ImageCB(imageCallbackTrampoline))
        return result;

    // The stopper gets its thread before the connection is opened. From here on, command() can
    // tell whether a stop is unanswered.
    m_stopper.emplace(m_api.ScanStop, LONGEST_SILENCE);
    logInfo("Call connect scanner");
    const std::string client = std::string(DRIVER_VERSION) + " / " + application;
    if (const uint32_t result = m_api.ScannerConnect(client.c_str(), KES_SCHEMA_CURRENT, KES_SCHEMA_OLDEST))
        return result;

    // The API keeps the name. The listener asks for it at the end of the list, when the scanner cannot be asked.
    std::string name;
    if (const uint32_t result = GetScannerSetupRemoteName(name))
        return result;
    return GetScannerSetupList();
}

uint32_t KestraScannerInterface::ScannerDisconnect() {
    logInfo("Call disconnect scanner");
    // This goes through call() and not command(), because it must get through even when a stop is
    // unanswered: the end of the connection is what releases that stop.
    const uint32_t result = call(m_api.ScannerDisconnect);
    // Only now may the stopper go, since its command must have returned before it is destroyed.
    // With it goes the state that makes command() answer ERR_TIMEOUT.
    m_stopper.reset();
    return logFailure("ScannerDisconnect", result);
}

void KestraScannerInterface::unregisterCallbacks() {
    // The library may be serving somebody else in this process, whose callbacks are not ours to remove.
    if (KestraScannerInterface* self = this; !registered.compare_exchange_strong(self, nullptr))
        return;
    // A configuration of zeros has no log callback, so the API is left without a pointer to ours.
    // The registration was cleared before this, so a scanner message or image that still arrives
    // meanwhile is released and dropped.
    ApiConfig_t silent{};
    call(m_api.SetCB_ScannerControlCB, nullptr);
    call(m_api.SetCB_ImageCB, nullptr);
    call(m_api.Config_KesApi, &silent);
}

uint32_t KestraScannerInterface::SetReady(bool ready) {
    logInfo("Call set ready with: ", ready);
    return command(m_api.SetReady, ready);
}

uint32_t KestraScannerInterface::SetNumberOfSheets(uint32_t sheets) {
    logInfo("Call Set number of sheets ", sheets);
    return command(m_api.SetNumberOfSheets, sheets);
}

// A stop is sent only to a scanner that is scanning; in another state the result is success
// without a command. The state can be asked even while the stop is unanswered, because
// GetScannerState() does not go through command().
uint32_t KestraScannerInterface::ScanStop() {
    logInfo("Call stop scan");
    uint32_t result = ERR_NOERROR;
    if (GetScannerState() == KES_STATE_SCANNING && m_stopper)
        result = m_stopper->stop();
    if (result != ERR_NOERROR) {
        // The stop may fail because the scan ended by itself in the meantime. If the stopper gives
        // ERR_TIMEOUT but the scanner now reports KES_STATE_READY, the caller gets ERR_NOERROR. In
        // a state other than the two idle ones the error stands.
        const uint32_t state = GetScannerState();
        if (state == KES_STATE_READY || state == KES_STATE_NOT_READY)
            result = ERR_NOERROR;
    }
    logInfo("Returning from stop");
    return result;
}

uint32_t KestraScannerInterface::GetScannerState() const {
    logInfo("Call get scanner state ");
    const uint32_t state = status(m_api.GetScannerState);
    logInfo("Scanner state is ", state);
    return state;
}

uint32_t KestraScannerInterface::ImagesAvailable() const {
    logInfo("Call Images available");
    return status(m_api.ImagesAvailable);
}

std::string KestraScannerInterface::GetScannerVersion() {
    return version(m_api.GetScannerVersion, "Scanner");
}

std::string KestraScannerInterface::GetApiVersion() {
    return version(m_api.GetApiVersion, "Api");
}

uint32_t KestraScannerInterface::GetScannerVersionConfig(std::string& text) {
    logInfo("Call get scanner version config");
    const uint32_t result = query(m_api.GetScannerVersionConfig, text);
    logInfo("Version Config is: ", &text);
    return result;
}

uint32_t KestraScannerInterface::GetScannerServiceParam(std::string& text) {
    logInfo("Call get scanner service param");
    const uint32_t result = query(m_api.GetScannerServiceParam, text);
    logInfo("Service Param is: ", &text);
    return result;
}

uint32_t KestraScannerInterface::GetScannerSetup(std::string& text) {
    logInfo("Call get scanner setup");
    const uint32_t result = query(m_api.GetScannerSetup, text);
    logInfo("Data is: ", &text);
    return result;
}

uint32_t KestraScannerInterface::SetScannerSetup(std::string_view text) {
    auto buffer = platform::SharedBuffer::fromText(text);
    logInfo("Call set scanner setup");
    // command() would not do here, because its arguments are evaluated before its check. The
    // buffer would then have been released for a call that is never made. Here it is released only
    // when the API is about to receive it, and until then it belongs to the local object.
    if (isStopUnanswered())
        return ERR_TIMEOUT;
    return m_api.SetScannerSetup ? m_api.SetScannerSetup(buffer.release<char>()) : ERR_API_FUNC_MISS;
}

uint32_t KestraScannerInterface::GetScannerSetupList() {
    // The listener must hear of the request first, because the names reach it before the command
    // below returns. It is told even if the command is then refused.
    if (m_listener)
        m_listener->profileListRequested();
    return command(m_api.GetScannerSetupList);
}

uint32_t KestraScannerInterface::ScannerOpenUI(bool local, void* parentWindow) {
    logInfo("Call scanner openui");
    // The API's asynchronous function is used, so the result tells whether the request was
    // accepted and not how the edit ended.
    return command(m_api.OpenUIAsync, local, parentWindow, nullptr, nullptr);
}

uint32_t KestraScannerInterface::query(uint32_t (*function)(char**), std::string& text) const {
    char* answer = nullptr;
    const uint32_t result = command(function, &answer);
    // The answer goes through takeText() whatever the result, and it is still null when the
    // command was refused. The caller's text is replaced only on success, so after an error it
    // keeps its old content.
    std::string copy = takeText(answer);
    if (result == ERR_NOERROR)
        text = std::move(copy);
    return result;
}

std::string KestraScannerInterface::version(uint32_t (*function)(char**), const char* subject) const {
    std::string text;
    if (const uint32_t result = query(function, text))
        logError(subject, " version returned error ", result);
    else
        logDebug(subject, " version is ", text);
    return text;
}

// How much the API and the transport say is up to their own levels, so their lines pass any threshold.
void KestraScannerInterface::apiLogCallback(const char* text) {
    if (text)
        writeLogRecord(Severity::Debug, text);
}

void KestraScannerInterface::scannerControlCallbackTrampoline(ScannerControl_t* message) {
    // Ownership is taken before the first return, so that a message nobody is registered for is
    // released too. It lasts until the end of the function, because the body below still reads the
    // message.
    const auto owner = platform::SharedBuffer::adopt(message);
    // The pointer is read once. A callback that has passed the test goes on with its object, even
    // if unregisterCallbacks() clears the registration meanwhile.
    KestraScannerInterface* self = registered;
    if (!self)
        return;
    guarded("ScannerControlCB failed:", [&] {
        const std::string text(platform::boundedText(message->text));
        // Several of the API's threads may arrive here together. The lock is held across the
        // listener's call, so the listener handles one message before it gets the next.
        const platform::Lock lock(self->m_controlMutex);
        logInfo("ScannerControlCB called with type ", message->type);
        logInfo("ScannerControlCB string ", text);
        logInfo("ScannerControlCB numdata ", message->value);
        self->m_listener->ScannerControlCB(message->type, message->value, text);
    });
}

void KestraScannerInterface::imageCallbackTrampoline(ImageInfo_t* info, unsigned char* image) {
    const auto header = platform::SharedBuffer::adopt(info);
    // The properties must be read before the image is adopted, because they hold its size. An
    // image pointer of null gives an empty buffer, whatever size they state.
    const ImageProperties_t properties = propertiesOf(*info);
    auto file = platform::SharedBuffer::adopt(image, image ? properties.size : 0);
    KestraScannerInterface* self = registered;
    if (!self)
        return;
    guarded("ImageCB failed:", [&] {
        logInfo("ImageCB called, seqid ", uint64_t{properties.seqId});
        self->m_listener->ImageCB(properties, std::move(file));
    });
}

} // namespace kestra::twain
