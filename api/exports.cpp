// The exports of KesApi.dll. include/kestra/api.h has their contracts.
#include "api/guard.h"
#include "api/library.h"
#include "platform/files.h"
#include "platform/library.h"
#include "profile/assertion.h"
#include "profile/trace.h"

#include <array>
#include <cerrno>
#include <cfenv>
#include <cstdio>

using namespace kestra;
using namespace kestra::api;
using platform::SharedBuffer;

namespace {

// Holds no Library until onLibraryLoad creates one, and none after onLibraryUnload. Exports
// therefore reach it through the wrappers below, which ask isAttached first.
constinit platform::Resident<Library> library;

// No exception leaves the library. Nothing enters it once it is being unloaded, or the process exits and its threads
// are gone.
uint32_t guarded(auto&& body) noexcept {
    // Without an attached library not even its log may be touched, so the check comes before
    // library is dereferenced.
    return platform::isAttached() ? api::guarded(library->log, body) : uint32_t{ERR_NOT_CONNECTED};
}

// For an export that cannot fail.
uint32_t always(auto&& body) noexcept {
    // The result of guarded is dropped on purpose: the caller gets ERR_NOERROR even if the body
    // throws or never runs.
    guarded([&] {
        body();
        return ERR_NOERROR;
    });
    return ERR_NOERROR;
}

// For an export that returns a value and no result code.
uint32_t valueOf(auto&& read) noexcept {
    // The cast gives flags and counters one type: true becomes 1 and false 0.
    const auto value = [&] { return static_cast<uint32_t>(read()); };
    return platform::isAttached() ? api::guarded(library->log, value, 0) : 0;
}

// For an export that cannot do without a pointer argument.
uint32_t given(const void* argument, auto&& body) noexcept {
    // The pointer is checked before the guard, so null gives ERR_ARGUMENT even when the library is
    // not attached.
    return argument ? guarded(body) : uint32_t{ERR_ARGUMENT};
}

// The connection is checked before any argument is.
uint32_t connected(auto&& body) noexcept {
    return guarded([&] { return library->status.isOffline() ? uint32_t{ERR_NOT_CONNECTED} : body(); });
}

// A missing connection is reported before a missing schema, and the body runs when both are there.
uint32_t connectedWithSchema(auto&& body) noexcept {
    return connected([&] { return library->profiles.isAllowed() ? body() : uint32_t{ERR_NOT_ALLOWED}; });
}

uint32_t execute(Command command, auto... arguments) noexcept {
    // The payload of the answer is dropped here; exports that need it go through handOut.
    return connected([&] { return library->channel.request(command, arguments...).code; });
}

uint32_t switchTo(uint32_t position, const std::array<Command, 3>& commands) noexcept {
    // The position is an index into the three commands: 0, 1 and 2 send one, and 3 or more gives
    // ERR_ARGUMENT without sending anything.
    return connected([&] { return position < commands.size() ? execute(commands[position]) : uint32_t{ERR_ARGUMENT}; });
}

// Hands the payload of an answer to the caller, who finds null there unless the result is ERR_NOERROR.
uint32_t handOut(char** text, auto&& ask) noexcept {
    // The caller's pointer is cleared before the question is asked, so a refusal or an exception
    // leaves null behind. On success the buffer is released to the caller, who owns it from then
    // on.
    return given(text, [&]() -> uint32_t {
        *text = nullptr;
        const Answer answer = ask();
        if (answer.code != ERR_NOERROR)
            return answer.code;
        // A success without a payload would leave the caller with null and ERR_NOERROR, so it gets
        // a code of its own.
        if (!answer.payload)
            return ERR_SEQUENCE_ERROR;
        *text = SharedBuffer::fromText(*answer.payload, KES_TEXT_SIZE).release<char>();
        return ERR_NOERROR;
    });
}

uint32_t query(Command command, char** text) noexcept {
    return connected([&] { return handOut(text, [&] { return library->channel.request(command); }); });
}

Answer requestList(Dispatcher::ListMode mode) {
    // Set before the request, because the dispatcher reads the mode when the answer arrives. It
    // stays in force until the next list is requested.
    library->dispatcher.setListMode(mode);
    return library->channel.request(Command::ConfigSelection);
}

// Without the settings library there is a result at once: no message would ever end the edit.
uint32_t callSettingsLibrary(auto Companions::*function, auto... arguments) {
    const auto companions = library->companions();
    // The argument names a member of Companions that holds a function pointer. It is null without
    // the settings library, and there are no companions at all without a connection's libraries;
    // both cases end alike.
    if (!companions || !(*companions.*function)) {
        library->log(1, "KesUI.dll is not installed\n");
        return ERR_KESUI_FUNC_MISS;
    }
    return (*companions.*function)(arguments...);
}

uint32_t sendFile(const char* path, const ScannerFile& target) noexcept {
    return given(path, [&] { return library->fileSender.send(platform::toPath(path), target); });
}

uint32_t fetchFiles(Command command, const char* directory) noexcept {
    // These commands have no acknowledgement to wait for, so the call returns once the request is
    // made. The files come later, through the dispatcher's data notices.
    return given(directory,
                 [&] { return always([&] { library->fileReceiver.request(command, platform::toPath(directory)); }); });
}

// An image is always accepted: the FIFO has no bound, and flow control brakes the scanner instead.
int32_t DataInCBImg(void* info, void* image, uint32_t count, uint32_t, int32_t) {
    // Both buffers get their owner outside the guard, so they have one even if the body never
    // runs. The library then takes them over by move.
    auto block = SharedBuffer::adopt(info);
    auto file = SharedBuffer::adopt(image, count);
    return static_cast<int32_t>(always([&] { library->DataInCBImg(std::move(block), std::move(file)); }));
}

int32_t DataInCBCmd(void* info, void* data, uint32_t count, uint32_t type, int32_t error) {
    // The block is not read, but it is handed over with the call and so needs an owner that ends
    // with it.
    const auto block = SharedBuffer::adopt(info);
    const auto payload = SharedBuffer::adopt(data, count);
    return static_cast<int32_t>(always([&] { library->DataInCBCmd(payload, type, error); }));
}

// The library starts without the numeric errors of whoever loads it, or not at all.
void clearNumericErrors() {
    errno = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    assertThat(errno == 0, "errno == 0");
    assertThat(std::fetestexcept(FE_DIVBYZERO | FE_UNDERFLOW | FE_OVERFLOW | FE_INVALID) == 0,
               "fetestexcept(FE_DIVBYZERO | FE_UNDERFLOW | FE_OVERFLOW | FE_INVALID) == 0");
}

} // namespace

void platform::onLibraryLoad() {
    // The order matters: numeric state, trace sink and schema version are settled before the
    // library is created, whose constructor may already depend on them.
    clearNumericErrors();
    setTraceSink([](std::string_view line) { std::printf("%.*s\n", static_cast<int>(line.size()), line.data()); });
    setOwnSchemaVersion(CURRENT_SCHEMA_VERSION);
    // The settings are looked for in the directory of this module, not in the working directory of
    // the process. The two entry points are what the library gives the transport to deliver images
    // and texts.
    library.create(LibraryPaths::read(ownModulePath().parent_path()), Library::EntryPoints{DataInCBImg, DataInCBCmd});
}

void platform::onLibraryUnload() {
    library.destroy();
}

// ---- Callbacks and configuration ----

uint32_t Config_KesApi(ApiConfig_t* config) {
    return given(config, [&] { return library->Config_KesApi(*config); });
}

uint32_t SetCB_ScannerControlCB(ControlCallback_t callback) {
    return always([&] { library->callbacks.setControl(callback); });
}

uint32_t SetCB_ImageCB(ImageCallback_t callback) {
    return always([&] { library->callbacks.setImage(callback); });
}

uint32_t SetCB_UIControlCB(ControlCallback_t callback) {
    return always([&] { library->callbacks.setUiControl(callback); });
}

uint32_t SetCB_UIImageCB(ImageCallback_t callback) {
    return always([&] { library->callbacks.setUiImage(callback); });
}

uint32_t SwapCB() {
    return always([] { library->callbacks.swap(); });
}

uint32_t GetApiVersion(char** text) {
    // The version is the library's own, so no connection is needed. The text is handed out like a
    // scanner's answer, with the same ownership.
    return handOut(text, [] { return Answer{ERR_NOERROR, library->GetApiVersion()}; });
}

// ---- Connection ----

uint32_t ScannerConnect(const char* client, int32_t highestSchema, int32_t lowestSchema) {
    return given(client, [&] { return library->ScannerConnect(client, highestSchema, lowestSchema); });
}

uint32_t ScannerDisconnect() {
    // Not behind connected: the library itself decides what a disconnect without a connection
    // gives.
    return guarded([] { return library->ScannerDisconnect(); });
}

// ---- Scanning ----

uint32_t SetReady(uint32_t ready) {
    // Any value but 0 means ready.
    return execute(ready ? Command::Ready : Command::NotReady);
}

uint32_t SetNumberOfSheets(uint32_t sheets) {
    // The number becomes text before execute has set up its own guard. The outer guard catches
    // what that conversion may throw.
    return guarded([&] { return execute(Command::SetSheets, std::to_string(sheets)); });
}

uint32_t ScanStart() {
    return execute(Command::Start);
}

uint32_t ScanStop() {
    // Waits for the answer without the channel's usual time limit.
    return execute(Command::Pause, Channel::Limit::None);
}

uint32_t ScanBreak() {
    // Goes through flow control and not straight to the channel, because flow control brakes and
    // continues the scanner by itself too and has to know of both. The dispatcher tells it of
    // refused and late answers.
    return connected([] { return library->flow.ScanBreak(); });
}

uint32_t ScanContinue() {
    return connected([] { return library->flow.ScanContinue(); });
}

uint32_t SwitchFeeder(uint32_t position) {
    // For example, 0 sends "switch_inhopper", 1 sends "switch_inhopper_r" and 2 sends
    // "switch_inhopper_l".
    return switchTo(position, {Command::SwitchInhopper, Command::SwitchInhopperRight, Command::SwitchInhopperLeft});
}

uint32_t SwitchOutput(uint32_t position) {
    return switchTo(position, {Command::SwitchOuthopper, Command::SwitchOuthopperDown, Command::SwitchOuthopperUp});
}

uint32_t SwitchRear(uint32_t position) {
    return switchTo(position, {Command::SwitchRear, Command::SwitchToRear, Command::SwitchToFront});
}

// ---- Status ----

uint32_t GetScannerState() {
    // Like the other status exports, this reads what the status holds, without asking the scanner
    // or checking the connection.
    return valueOf([] { return library->status.reportedState(); });
}

uint32_t ImagesInFifo() {
    return valueOf([] { return library->status.imagesInFifo(); });
}

uint32_t ImagesAvailable() {
    return valueOf([] { return library->status.imagesAvailable(); });
}

uint32_t GetFeederLoaded() {
    return valueOf([] { return library->status.feederLoaded.load(); });
}

uint32_t GetFeederNextLoaded() {
    return valueOf([] { return library->status.nextFeederLoaded.load(); });
}

uint32_t GetFeederSide() {
    return valueOf([] { return library->status.feederSide.load(); });
}

uint32_t IsIccFront() {
    return valueOf([] { return library->status.iccFront.load(); });
}

uint32_t IsIccBack() {
    return valueOf([] { return library->status.iccBack.load(); });
}

uint32_t GetIsLocalSelected() {
    return valueOf([] { return library->localProfiles.isLocalSelected(); });
}

// ---- The scanner's description of itself ----

uint32_t GetScannerVersion(char** text) {
    return query(Command::GetVersion, text);
}

uint32_t GetScannerVersionConfig(char** text) {
    return query(Command::GetVersionConfig, text);
}

uint32_t GetScannerServiceParam(char** text) {
    return query(Command::GetServiceParam, text);
}

uint32_t GetCurrentUser(char** text) {
    return query(Command::GetUserCurrent, text);
}

// ---- Profiles ----

uint32_t GetScannerSetup(char** profile) {
    // The profile store answers here, not the channel directly, because the dispatcher tells the
    // store when its profile has become doubtful or has to be forgotten.
    return connectedWithSchema([&] { return handOut(profile, [] { return library->profiles.GetScannerSetup(); }); });
}

uint32_t GetScannerSetupDefault(char** profile) {
    return connectedWithSchema([&] { return query(Command::GetConfigDefault, profile); });
}

uint32_t SetScannerSetup(char* profile) {
    // The caller gives the buffer away, so it is adopted before any check and has an owner when
    // the call is rejected as well. The owner also outlives the store's use of the raw pointer.
    const auto owner = SharedBuffer::adopt(profile);
    return connected([&] { return given(profile, [&] { return library->profiles.SetScannerSetup(profile); }); });
}

uint32_t SetCounter(uint32_t index, uint32_t value) {
    return connected([&] { return library->profiles.SetCounter(index, value); });
}

uint32_t GetScannerSetupList() {
    // The names arrive as control messages, the local profiles behind the scanner's. The
    // dispatcher sends them before it completes the command, so they are out when this returns
    // successfully.
    return connected([] { return requestList(Dispatcher::ListMode::Messages).code; });
}

uint32_t GetScannerSetupListSync(char** list) {
    // The list comes back as one text and no message is sent for its names.
    return connected([&] { return handOut(list, [] { return requestList(Dispatcher::ListMode::Text); }); });
}

uint32_t GetScannerSetupRemoteName(char** name) {
    return connected([&] { return handOut(name, [] { return library->profiles.GetScannerSetupRemoteName(); }); });
}

uint32_t SelectScannerSetup(const char* name) {
    return connected([&] { return given(name, [&] { return library->profiles.SelectScannerSetup(name); }); });
}

uint32_t SelectScannerOnlySetup(const char* name) {
    return connected([&] { return given(name, [&] { return library->profiles.SelectScannerOnlySetup(name); }); });
}

// ---- Editing the profile ----

uint32_t ScannerOpenUI(char** profile) {
    // Unlike everywhere else, a missing schema comes before a missing connection.
    return guarded([&] {
        if (!library->profiles.isAllowed())
            return uint32_t{ERR_NOT_ALLOWED};
        return connected([&] { return handOut(profile, [] { return library->editor.editAndWait(); }); });
    });
}

uint32_t OpenUIAsync(bool local, void* a, void* b, void* c) {
    // The settings library's function takes the first pointer twice, hence a, a. For the scanner's
    // own editor the call just begins the edit; its outcome comes as CTYPE_CONFIG_DONE or
    // CTYPE_CONFIG_ERROR.
    return connectedWithSchema(
        [&] { return local ? callSettingsLibrary(&Companions::OpenUI, a, a, b, c) : library->editor.begin(); });
}

uint32_t CloseUI(bool local, void* a, void* b, void* c) {
    return connected([&] {
        // Closing the local window gives the settings library's own result, while ending the
        // scanner's edit always gives ERR_NOERROR.
        return local ? callSettingsLibrary(&Companions::CloseUI, local, a, b, c)
                     : always([] { library->editor.end(); });
    });
}

void ProfileUI(const char* profile) {
    // There is no result to return, but the guard is still needed to keep exceptions inside.
    always([&] { library->editor.ProfileUI(profile); });
}

// ---- Files ----

uint32_t SendIccProfileFront(const char* path) {
    return sendFile(path, ICC_FRONT);
}

uint32_t SendIccProfileBack(const char* path) {
    return sendFile(path, ICC_BACK);
}

uint32_t SendCamCurvesFront(const char* path) {
    return sendFile(path, CURVES_FRONT);
}

uint32_t SendCamCurvesBack(const char* path) {
    return sendFile(path, CURVES_BACK);
}

uint32_t GetAllLogs(const char* directory) {
    return fetchFiles(Command::GetAllLogFiles, directory);
}

uint32_t GetLastLogs(const char* directory) {
    return fetchFiles(Command::GetLastLogFiles, directory);
}

// ---- Raw commands ----

uint32_t SendCommand(const char* command) {
    // Sends the text and waits for nothing. Apart from a null command the result is ERR_NOERROR,
    // so it does not tell whether the scanner obeyed.
    return given(command, [&] { return always([&] { library->channel.send(command); }); });
}

uint32_t SendCommandSync(const char* command, bool abortOnTimeout) {
    // Without abortOnTimeout the caller waits for as long as the answer takes.
    const auto limit = abortOnTimeout ? Channel::Limit::Answer : Channel::Limit::None;
    // A raw "selectconfig" still makes the profile store doubt its copy, since the dispatcher goes
    // by the scanner's reply and not by who sent the command.
    return given(command, [&] { return library->channel.request(command, limit).code; });
}
