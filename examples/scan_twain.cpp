// scan_twain FOLDER: scans whatever lies in the feeder into JPEG files, through the system's TWAIN manager.
//
// The report goes to standard error, because the API library traces its profile handling on standard output.
#include "TW_DS/twain/names.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/message_window.h"
#include "platform/module.h"
#include "platform/text.h"

#include <kestra/twain_custom.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace kestra;
using namespace kestra::twain;

namespace {

// Null until main has bound the manager's entry point, so none of the functions below may run
// before that.
DSMENTRYPROC manager = nullptr;
// Passed by address in each call. The manager writes its own id into it on MSG_OPENDSM, so later
// calls need this same object.
TW_IDENTITY application{.Version = {1, 0, TWLG_USA, TWCY_USA, "Example"},
                        .ProtocolMajor = 1,
                        .ProtocolMinor = 9,
                        .SupportedGroups = DG_CONTROL | DG_IMAGE,
                        .Manufacturer = "Morvala GmbH",
                        .ProductFamily = "Examples",
                        .ProductName = "scan_twain"};
// Filled by the enumeration in openSource and completed by MSG_OPENDS; from then on it is the
// destination of calls to the source.
TW_IDENTITY source{};

// A null destination is the manager itself. A failure throws.
TW_UINT16 send(TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, void* data) {
    const TW_UINT16 result = manager(&application, destination, group, type, message, data);
    // Other codes, such as TWRC_DSEVENT or TWRC_XFERDONE, are answers that the callers tell apart.
    if (result != TWRC_FAILURE)
        return result;
    TW_STATUS status{};
    // The condition code has to be fetched from the same destination before another call replaces
    // it. This bypasses send, so a failing status query cannot recurse.
    manager(&application, destination, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    throw std::runtime_error(datName(type) + " / " + msgName(message) + " failed with " +
                             twccName(status.ConditionCode));
}

void openSource() {
    // Calls the manager directly, because the end of the list is an expected result here and must
    // not throw.
    TW_UINT16 found = manager(&application, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &source);
    while (found == TWRC_SUCCESS && platform::boundedText(source.ProductName) != "Kestra Travon USB3")
        found = manager(&application, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &source);
    if (found != TWRC_SUCCESS)
        throw std::runtime_error("The data source is not installed.");
    send(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source);
    std::fprintf(stderr, "Opened %s (%s)\n", source.ProductName, source.Version.Info);
}

void set(TW_UINT16 capability, TW_UINT16 value) {
    // The container stays this function's. The record below only borrows the handle, which is
    // freed after the call, also when send throws.
    const std::unique_ptr<void, void (*)(void*)> container(platform::allocateGlobal(sizeof(TW_ONEVALUE)),
                                                           platform::freeGlobal);
    if (!container)
        throw std::bad_alloc();
    *static_cast<TW_ONEVALUE*>(container.get()) = {TWTY_UINT16, value};
    TW_CAPABILITY record{capability, TWON_ONEVALUE, container.get()};
    send(&source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &record);
}

// A TWAIN 1 manager delivers the source's notifications when it is shown the application's window messages.
TW_UINT16 awaitNotification(const platform::MessageWindow& window) {
    // The null message keeps the loop going: window messages that carry no notification leave it
    // null. There is no time limit.
    TW_EVENT event{};
    while (event.TWMessage == MSG_NULL) {
        window.processMessage([&](void* message) {
            event.pEvent = message;
            // True tells the window that the message was the source's own.
            return send(&source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) == TWRC_DSEVENT;
        });
    }
    return event.TWMessage;
}

// A jam or a double feed shows as a failure of this transfer.
std::string transferFile() {
    TW_SETUPMEMXFER setup{};
    send(&source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup);
    // One buffer of the size that the source prefers serves all chunks of the file.
    std::vector<char> buffer(setup.Preferred);
    std::string file;
    // Chunks arrive with TWRC_SUCCESS and the last one with TWRC_XFERDONE, so the data is appended
    // before the result is tested. If the source fills each buffer, 150000 bytes at a preferred
    // 65536 come as 65536, 65536 and 18928.
    for (TW_UINT16 result = TWRC_SUCCESS; result == TWRC_SUCCESS;) {
        TW_IMAGEMEMXFER transfer{.Memory = {TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, buffer.data()}};
        result = send(&source, DG_IMAGE, DAT_IMAGEMEMFILEXFER, MSG_GET, &transfer);
        file.append(buffer.data(), transfer.BytesWritten);
    }
    return file;
}

// Asks for one item of the current image, whose value is small enough to lie in Item itself. It
// must run after the transfer and before MSG_ENDXFER, which discards the image.
unsigned imageInfo(TW_UINT16 id) {
    TW_EXTIMAGEINFO request{1, {{id}}};
    send(&source, DG_IMAGE, DAT_EXTIMAGEINFO, MSG_GET, &request);
    return request.Info[0].Item;
}

unsigned savePages(const std::filesystem::path& folder) {
    unsigned pages = 0;
    TW_PENDINGXFERS pending{};
    // Entered only after MSG_XFERREADY, so there is a first image to fetch before any count is
    // known.
    do {
        TW_IMAGEINFO info{};
        send(&source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
        // Numbers images, not sheets: a sheet with two delivered sides takes two files, beginning
        // with page_001.jpg.
        const std::string name = platform::formatText("page_%03u.jpg", ++pages);
        if (!platform::writeFile(folder / name, transferFile()))
            throw std::runtime_error(name + " cannot be saved.");
        std::fprintf(stderr, "%s  sheet %u %-5s  %d x %d, %d dpi, %d bit  saved\n", name.c_str(),
                     imageInfo(KES_TWEI_SEQUID), imageInfo(TWEI_PAGESIDE) == TWCS_TOP ? "front" : "back",
                     info.ImageWidth, info.ImageLength, info.XResolution.Whole, info.BitsPerPixel);
        // Releases the image and reports how many remain. TWAIN's value for an unknown number is
        // nonzero too, so the loop then goes on.
        send(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    } while (pending.Count != 0);
    return pages;
}

// Returns the exit status. However the batch ends, MSG_DISABLEDS stops the scanner and drops what is left of it.
int scanBatch(const platform::MessageWindow& window, const std::filesystem::path& folder) {
    set(ICAP_XFERMECH, TWSX_MEMFILE);
    set(ICAP_PIXELTYPE, TWPT_GRAY);
    set(ICAP_COMPRESSION, TWCP_JPEG);

    // The capabilities are set before this, since a source negotiates them only until it is
    // enabled.
    TW_USERINTERFACE userInterface{.ShowUI = false, .hParent = window.handle()};
    send(&source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &userInterface);
    int status = 0;
    try {
        // With an empty feeder the source asks to be closed instead.
        const bool hasImages = awaitNotification(window) == MSG_XFERREADY;
        std::fprintf(stderr, "%u pages scanned.\n", hasImages ? savePages(folder) : 0);
    } catch (const std::runtime_error& error) {
        // Turning the failure into a status lets the source be disabled here, and closed by main,
        // in the usual order. Pages already saved stay in the folder.
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    send(&source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &userInterface);
    return status;
}

} // namespace

int main(int argc, char** argv) try {
    if (argc != 2)
        throw std::runtime_error("Usage: scan_twain FOLDER");
    const auto folder = platform::toPath(argv[1]);
    // A folder that exists already is no error.
    std::filesystem::create_directories(folder);

    // Must stay in scope until the last call, because the manager pointer leads into this library.
    const auto library = platform::Module::search("TWAIN_32.DLL");
    if (!library.bind(manager, "DSM_Entry"))
        throw std::runtime_error("There is no TWAIN manager.");
    const platform::MessageWindow window;
    // The manager takes the address of the handle, not the handle itself.
    void* parent = window.handle();
    send(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent);

    openSource();
    const int status = scanBatch(window, folder);
    // Closing mirrors opening: the source first, then the manager.
    send(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source);
    send(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent);
    return status;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
