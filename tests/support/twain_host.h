// A TWAIN manager and its application in one, which holds the data source to the letter of the standard.
#pragma once

#include "TW_DS/twain/names.h"
#include "TW_DS/twain/result.h"
#include "TW_DS/twain/twain.h"
#include "platform/module.h"
#include "tests/support/recorder.h"
#include "tests/support/sandbox.h"
#include "tests/support/twain_container.h"
#include "tests/support/twain_memory.h"

#include <kestra/twain_custom.h>

#include <filesystem>
#include <functional>
#include <mutex>

namespace kestra::test {

using namespace kestra::twain;

// An application that speaks this version of TWAIN. From version 2 on it announces DF_APP2.
TW_IDENTITY twainApplication(TW_UINT16 major = 2, TW_UINT16 minor = 4);

struct CapabilityAnswer {
    TwainResult result;
    Container container;
    std::vector<uint8_t> block; // the container as the source wrote it
};

struct TransferredImage {
    TwainResult result;
    std::vector<uint8_t> bytes;
    std::vector<TW_IMAGEMEMXFER> buffers; // of a memory transfer: the record as each call left it
};

// Have one at a time: TWAIN's callbacks carry no context. Triplets may be sent from any thread. A function that
// returns no TwainResult throws when the source refuses.
class TwainHost {
public:
    static constexpr TW_UINT32 SOURCE_ID = 7;

    // Loads KestraU3.ds from the folder.
    explicit TwainHost(TW_IDENTITY application = twainApplication(),
                       const std::filesystem::path& folder = binaryFolder());

    // Unloads the source, whatever its state. Ends the program if there is a fault that nobody has taken.
    ~TwainHost();

    // Not while the source may send a notification.
    void changeApplication(const TW_IDENTITY& application) { m_application = application; }

    void load();
    void unload(); // it is a fault if the library stays in the process

    // Leaked and misused handles, misdirected notifications and the like. All of them are forgotten.
    std::vector<std::string> takeFaults();

    TwainMemory& memory() { return m_memory; }
    TW_ENTRYPOINT entryPoint() const;

    // One triplet and nothing else, from any origin.
    TW_UINT16 sendFrom(TW_IDENTITY* origin, TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, void* data);

    // One triplet from the application, followed by DAT_STATUS if the return code calls for it. The origin is gone
    // after the call.
    TwainResult send(TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, void* data = nullptr);

    // Loads the source if need be, hands it the entry point and opens it.
    TwainResult open();
    TwainResult close(); // the source stays loaded
    TwainResult enable(bool showUi = false);
    TwainResult disable();

    // The source's messages to the application, each recorded once the handler has returned.
    Recorder<TW_UINT16> notifications;

    // Waits for this message and drops it, together with those before it.
    void awaitNotification(TW_UINT16 message);

    // The handler runs inside every notification, on the source's thread, and may send triplets.
    void onNotification(std::function<void(TW_UINT16 message)> handler);

    // For the messages that answer with a container: the three gets, MSG_RESET, MSG_QUERYSUPPORT and MSG_GETHELP.
    CapabilityAnswer query(TW_UINT16 capability, TW_UINT16 message);
    Container get(TW_UINT16 capability, TW_UINT16 message = MSG_GET);
    Item current(TW_UINT16 capability); // of anything but an array
    TW_UINT32 support(TW_UINT16 capability);

    // These two ask MSG_GETDEFAULT for the item type first.
    TwainResult set(TW_UINT16 capability, const Item& value);
    TwainResult setArray(TW_UINT16 capability, const Items& values);
    TwainResult set(TW_UINT16 capability, const Container& container, TW_UINT16 message = MSG_SET);
    TwainResult setBlock(TW_UINT16 capability, TW_UINT16 kind, std::span<const uint8_t> block,
                         TW_UINT16 message = MSG_SET);
    TwainResult reset(TW_UINT16 capability) { return query(capability, MSG_RESET).result; }
    TwainResult resetAll(TW_UINT16 capability = CAP_SUPPORTEDCAPS);

    TransferredImage transferNative();

    // `type` is DAT_IMAGEMEMXFER or DAT_IMAGEMEMFILEXFER. Fetches buffers until the source answers anything but
    // TWRC_SUCCESS.
    TransferredImage transferMemory(TW_UINT32 bufferSize, TW_UINT16 type = DAT_IMAGEMEMXFER);

    // MSG_ENDXFER. Returns the pending count, which is -1 for "some".
    int endTransfer();

private:
    static TW_UINT16 KESTRA_STDCALL managerEntry(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 group,
                                                 TW_UINT16 type, TW_UINT16 message, TW_MEMREF data);

    TW_IDENTITY m_application;
    const std::filesystem::path m_file;
    TwainMemory m_memory;
    Recorder<std::string> m_faults;
    std::mutex m_handlerMutex;
    std::function<void(TW_UINT16)> m_handler;
    platform::Module m_source;
    DSENTRYPROC m_entry = nullptr;
};

} // namespace kestra::test
