#pragma once

#include "TW_DS/lock_order.h"
#include "TW_DS/scanner/scan_stopper.h"
#include "client/api_functions.h"
#include "platform/module.h"
#include "platform/mutex.h"
#include "platform/shared_buffer.h"

#include <kestra/api.h>

#include <filesystem>
#include <optional>
#include <string>

namespace kestra::twain {

constexpr const char* DRIVER_VERSION = "Twain 2,1,0,1 Mar  3 2023 32r";

// The binding's own result codes, beside those of the API.
constexpr uint32_t ERR_API_MISSING = 900;
constexpr uint32_t ERR_API_FUNC_MISS = 901;

// A scanner that has said nothing for this long is not going to. It is far more than the longest sheet takes.
constexpr std::chrono::seconds LONGEST_SILENCE{30};

// Gets what the scanner reports. An exception from one of these is logged and goes no further.
class ScannerListener {
public:
    // On the API's image thread, which may be kept waiting. `file` is empty when the scanner sent the properties alone.
    virtual void ImageCB(const ImageProperties_t& properties, platform::SharedBuffer file) = 0;

    // On any of the API's threads, one message at a time. No scanner command can be answered meanwhile.
    virtual void ScannerControlCB(uint32_t type, uint32_t value, const std::string& text) = 0;

    // On the thread that is about to ask for the names of the profiles.
    virtual void profileListRequested() = 0;

protected:
    ~ScannerListener() = default;
};

// The data source's only way to the scanner: the API's functions, under their own names, with the source's log lines.
// Until load() has succeeded, commands answer ERR_API_FUNC_MISS and the status functions 0. Any thread may call the
// status functions; the rest is for the thread that serves a triplet. A library has one of these at a time.
class KestraScannerInterface {
public:
    KestraScannerInterface(int apiLevel, int usbLevel, int apiQueue);

    // Takes the callbacks back. The connection must have been ended.
    ~KestraScannerInterface();

    // Loads the API from this folder, or else from wherever the system finds it. The listener must stay valid for as
    // long as there is a connection.
    uint32_t load(const std::filesystem::path& folder, ScannerListener& listener);

    int apiQueue() const { return m_apiQueue; }

    uint32_t ScannerConnect(const std::string& application);
    uint32_t ScannerDisconnect();

    // After this no further callback begins, until the next ScannerConnect.
    void unregisterCallbacks();

    uint32_t SetReady(bool ready);
    uint32_t SetNumberOfSheets(uint32_t sheets);
    uint32_t ScanStart() { return command(m_api.ScanStart); }
    uint32_t ScanBreak() { return command(m_api.ScanBreak); }
    uint32_t ScanContinue() { return command(m_api.ScanContinue); }
    uint32_t SwitchFeeder(uint32_t position) { return command(m_api.SwitchFeeder, position); }
    uint32_t SwitchOutput(uint32_t position) { return command(m_api.SwitchOutput, position); }
    uint32_t SwitchRear(uint32_t position) { return command(m_api.SwitchRear, position); }
    uint32_t SetCounter(uint32_t index, uint32_t value) { return command(m_api.SetCounter, index, value); }

    // Succeeds when the scanner is idle, before or afterwards. It gives up after LONGEST_SILENCE; from then until the
    // scanner answers or is disconnected, all commands give ERR_TIMEOUT.
    uint32_t ScanStop();

    // Status
    uint32_t GetScannerState() const;
    uint32_t ImagesAvailable() const;
    uint32_t GetFeederLoaded() const { return status(m_api.GetFeederLoaded); }
    uint32_t GetFeederNextLoaded() const { return status(m_api.GetFeederNextLoaded); }
    uint32_t GetFeederSide() const { return status(m_api.GetFeederSide); }
    uint32_t IsIccFront() const { return status(m_api.IsIccFront); }
    uint32_t IsIccBack() const { return status(m_api.IsIccBack); }

    // Empty after an error.
    std::string GetScannerVersion();
    std::string GetApiVersion();

    uint32_t GetScannerVersionConfig(std::string& text);
    uint32_t GetScannerServiceParam(std::string& text);

    uint32_t GetScannerSetup(std::string& text);
    uint32_t SetScannerSetup(std::string_view text); // throws std::bad_alloc
    uint32_t SelectScannerSetup(const std::string& name) { return command(m_api.SelectScannerSetup, name.c_str()); }

    // The listener has been told all names when this returns.
    uint32_t GetScannerSetupList();

    // The API knows the answer from ScannerConnect on, so the listener may ask too.
    uint32_t GetScannerSetupRemoteName(std::string& name) { return query(m_api.GetScannerSetupRemoteName, name); }

    // The edit ends with CTYPE_CONFIG_DONE or CTYPE_CONFIG_ERROR.
    uint32_t ScannerOpenUI(bool local, void* parentWindow);
    uint32_t CloseUI(bool local) { return command(m_api.CloseUI, local, nullptr, nullptr, nullptr); }

private:
    template <class Function, class... Arguments>
    static uint32_t call(Function* function, Arguments... arguments) {
        return function ? function(arguments...) : ERR_API_FUNC_MISS;
    }

    // The API takes one command at a time, and would keep this one waiting behind an unanswered stop.
    template <class Function, class... Arguments>
    uint32_t command(Function* function, Arguments... arguments) const {
        return isStopUnanswered() ? uint32_t{ERR_TIMEOUT} : call(function, arguments...);
    }

    bool isStopUnanswered() const { return m_stopper && m_stopper->isWaiting(); }

    static uint32_t status(uint32_t (*function)()) { return function ? function() : 0; }
    uint32_t query(uint32_t (*function)(char**), std::string& text) const;
    std::string version(uint32_t (*function)(char**), const char* subject) const;

    static void apiLogCallback(const char* text);
    static void scannerControlCallbackTrampoline(ScannerControl_t* message);
    static void imageCallbackTrampoline(ImageInfo_t* info, unsigned char* image);

    uint32_t connect(const std::string& application);

    const int m_apiLevel;
    const int m_usbLevel;
    const int m_apiQueue;
    ScannerListener* m_listener = nullptr;
    platform::Mutex m_controlMutex{lock_order::CONTROL_MESSAGES}; // held while the listener has a control message
    platform::Module m_library;
    ApiFunctions m_api;
    std::optional<ScanStopper> m_stopper; // for as long as the connection
};

} // namespace kestra::twain
