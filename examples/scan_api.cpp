// scan_api FOLDER: scans whatever lies in the feeder into image files, through the scanner API.
//
// The report goes to standard error, because the library traces its profile handling on standard output.
#include "client/api_functions.h"
#include "platform/files.h"
#include "platform/shared_buffer.h"
#include "platform/text.h"

#include <atomic>
#include <cstdio>
#include <future>
#include <stdexcept>

using namespace kestra;

namespace {

// The callbacks have no parameter for a context, so what they share with main is kept at file
// level. The folder is set before they are registered and only read afterwards, which is why it
// needs no lock.
std::filesystem::path folder;
// The state that the last status message gave, kept to recognise the change that ends the batch.
std::atomic<bool> scanning = false;
// Set by an unsaved page or a reported error, and turned into the exit code once the batch is
// over.
std::atomic<bool> failed = false;
std::atomic<unsigned> pages = 0;
// Guards the promise below, which throws if it is fulfilled twice.
std::atomic<bool> ended = false;
std::promise<void> batchEnd;

// Can be called more than once, for instance when the connection fails after the scan has ended.
// Only the first call finds false in the flag and wakes scanBatch.
void endBatch() {
    if (!ended.exchange(true))
        batchEnd.set_value();
}

void onImage(ImageInfo_t* info, unsigned char* image) {
    // Both buffers are ours now.
    const auto block = platform::SharedBuffer::adopt(info);
    // A reference into the block adopted above, valid until the callback returns.
    const ImageProperties_t& page = info->imageproperties;
    const auto file = platform::SharedBuffer::adopt(image, page.size);
    if (!file)
        return; // a blank page that the scanner has deleted

    // Whatever is neither BMP nor JPEG is named as TIFF.
    const char* extension = page.fileformat == KES_IP_FILEFORMAT_BMP    ? "bmp"
                            : page.fileformat == KES_IP_FILEFORMAT_JPEG ? "jpg"
                                                                        : "tif";
    // Counted only here, so a deleted blank page leaves no gap in the numbers: if the second of
    // three images is blank, the third becomes page_002.
    const std::string name = platform::formatText("page_%03u.%s", ++pages, extension);
    const bool saved = platform::writeFile(folder / name, file.bytes());
    std::fprintf(stderr, "%s  sheet %llu %-5s  %d x %d, %d dpi, %d bit  %s\n", name.c_str(),
                 static_cast<unsigned long long>(page.seqId), page.side == KES_IP_SIDE_FRONT ? "front" : "back",
                 page.pixelsPerLine, std::abs(page.lines), page.resolution, page.bitsPerPixel,
                 saved ? "saved" : "CANNOT BE SAVED");
    if (!saved)
        failed = true;
}

void onControl(ScannerControl_t* message) {
    const auto owner = platform::SharedBuffer::adopt(message);
    if (message->type == CTYPE_STATUS) {
        // The state stays "scanning" until the last image has been delivered.
        const bool now = message->value == KES_STATE_SCANNING;
        // Only a change from scanning to another state ends the batch, so an idle status before
        // the start does not. The exchange has to stand first: behind !now it would be skipped
        // when scanning begins, and the end would go unnoticed.
        if (scanning.exchange(now) && !now)
            endBatch();
    } else if (message->type == CTYPE_ERROR) {
        std::fprintf(stderr, "The connection failed with error %u.\n", message->value);
        failed = true;
        // Ends the wait here, since a broken connection may never report the end of the scan.
        endBatch();
    } else if (message->type >= CTYPE_SCANERROR_UNKNOWN) {
        std::fprintf(stderr, "Sheet %u stopped the scanner with error %u (%s).\n", message->value, message->type,
                     message->text);
        // Does not end the batch: pages may still be on their way, and the wait goes on until the
        // state changes.
        failed = true;
    }
}

// Turns a result code into an exception, which main prints before it returns 1.
void check(const char* step, uint32_t result) {
    if (result != ERR_NOERROR)
        throw std::runtime_error(platform::formatText("%s failed with result %u.", step, result));
}

// Runs one batch and blocks until the callbacks report its end. It can run only once in a process,
// because the promise gives out its future a single time.
void scanBatch(const ApiFunctions& api) {
    // Both callbacks are registered before connecting, so that no message or image can arrive
    // without a receiver.
    api.SetCB_ImageCB(onImage);
    api.SetCB_ScannerControlCB(onControl);
    check("Connecting", api.ScannerConnect("scan_api", KES_SCHEMA_CURRENT, KES_SCHEMA_OLDEST));

    char* version = nullptr;
    check("Asking for the version", api.GetScannerVersion(&version));
    std::fprintf(stderr, "Connected to %s\n", takeText(version).c_str());

    // This also tells the library which colour conversion the profile asks for.
    char* profile = nullptr;
    check("Reading the profile", api.GetScannerSetup(&profile));
    // The text itself is not needed; this only releases it.
    takeText(profile);

    check("Getting ready", api.SetReady(true));
    check("Choosing the whole stack", api.SetNumberOfSheets(0));
    check("Starting", api.ScanStart());
    // If the connection has failed before this line, the promise is already fulfilled and the wait
    // returns at once.
    batchEnd.get_future().wait();
    check("Disconnecting", api.ScannerDisconnect());
}

} // namespace

int main(int argc, char** argv) try {
    if (argc != 2)
        throw std::runtime_error("Usage: scan_api FOLDER");
    folder = platform::toPath(argv[1]);
    std::filesystem::create_directories(folder);

    // Stays in scope until main ends, as the bound functions are valid only while the library is
    // loaded.
    const auto library = platform::Module::search(API_LIBRARY_NAME);
    ApiFunctions api;
    if (!api.bindAll(library))
        throw std::runtime_error("KesApi.dll cannot be loaded.");

    scanBatch(api);
    std::fprintf(stderr, "%u pages scanned.\n", pages.load());
    // One page that could not be saved is enough for 1, even if all the others were.
    return failed ? 1 : 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
