/*
 * Loads the transport library, sends it the same prepared image object over the simulated bus in
 * every iteration, and reports the time until the image comes back as a multiple of one plain
 * copy. The transport calls back with each image, and the callback passes it to the waiting
 * benchmark through a recorder shared by the whole file. The bus must hold its completions before
 * the object is sent and let them go only once the clock runs.
 */
#include "bench/ratio.h"
#include "tests/support/data_objects.h"
#include "tests/support/recorder.h"
#include "tests/support/simulated_scanner.h"

namespace kestra::bench {
namespace {

test::Recorder<platform::SharedBuffer> images;

// The callback owns both blocks. The header is adopted and dropped at once, which frees it, while
// the image lives on in the recorder until the benchmark takes it.
int32_t onObject(void* info, void* image, uint32_t, uint32_t, int32_t) {
    platform::SharedBuffer::adopt(info);
    images.add(platform::SharedBuffer::adopt(image));
    return 0;
}

// From the completed reads to the image callback, against one copy. The simulator has filled the reads beforehand.
void ReceiveImage(benchmark::State& state) {
    const test::SimulatedScanner scanner;
    auto& usb = scanner.usb();
    usb.bypassFirmware();

    const auto library = platform::Module::load(test::binaryFolder() / "KesUsb.dll");
    protocol::TransportFunctions transport;
    if (!transport.bind(library) || transport.SetCB_DataInUsb(onObject, onObject) != ERR_NOERROR ||
        transport.ConnectUsb(protocol::USB_VENDOR_ID, protocol::USB_PRODUCT_ID) != ERR_NOERROR)
        throw std::runtime_error("There is no connection.");

    const auto object = test::makeImageObject(test::makeBlock(sizeof(ImageInfo_t)), test::pattern(25'000'000));
    const auto receive = [&] {
        // Every iteration starts from a full ring, so that none is timed while reads of the last
        // one are still being queued again. With 256 reads for 64 MiB, each holds 256 KiB, and the
        // object of 25 MB fills about 96 of them.
        if (!test::eventually([&] { return usb.status().queuedReads == 256; }))
            throw std::runtime_error("The reads are not queued.");
        usb.holdCompletions(true);
        usb.send(object);
        // Declared outside the timed work, so that freeing the image is not counted.
        platform::SharedBuffer image;
        return timeOf([&] {
            usb.holdCompletions(false);
            image = images.take();
        });
    };
    reportRatio(state, receive, [&] { return timeOfCopy(object); });
}
BENCHMARK(ReceiveImage)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestra::bench
