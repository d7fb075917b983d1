// The data source as a TWAIN application meets it: KestraU3.ds loaded by name, over KesApi.dll and the simulated
// scanner.

#include "bench/page_feed.h"
#include "platform/memory.h"
#include "tests/support/simulated_scanner.h"
#include "tests/support/twain_host.h"

namespace kestra::bench {

using namespace kestra::twain;
namespace {

// The application's buffer for memory transfers, which it keeps from strip to strip and page to page.
constexpr TW_UINT32 STRIP_BUFFER = 256 * 1024;

void require(TwainResult result, const char* what) {
    bench::require(!result.failed(), what);
}

// Takes each image as an application does that holds on to no copy of its own: a native one as the block that it is
// given, which it frees when it has stored it, a memory one strip by strip through one buffer of its own.
class Application {
public:
    Application(test::TwainHost& host, TW_UINT16 mechanism) : m_host(host), m_mechanism(mechanism) {}

    void transfer() {
        if (m_mechanism == TWSX_NATIVE) {
            TW_HANDLE block = nullptr;
            bench::require(m_host.send(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &block).code == TWRC_XFERDONE,
                           "The native transfer failed.");
            return platform::freeGlobal(block);
        }
        for (TwainResult result; result.code != TWRC_XFERDONE;) {
            TW_IMAGEMEMXFER record{.Memory = {TWMF_APPOWNS | TWMF_POINTER, STRIP_BUFFER, m_strip.data()}};
            result = m_host.send(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &record);
            bench::require(result.code == TWRC_SUCCESS || result.code == TWRC_XFERDONE, "The memory transfer failed.");
            benchmark::DoNotOptimize(m_strip.data());
        }
    }

    // MSG_ENDXFER, which waits for the next image.
    void endTransfer() { m_host.endTransfer(); }

private:
    test::TwainHost& m_host;
    TW_UINT16 m_mechanism;
    std::vector<uint8_t> m_strip = std::vector<uint8_t>(STRIP_BUFFER, 1);
};

// Host processor time per page, from the reads that hold the page until the application has it: MSG_ENDXFER for the
// page before, which frees it and waits, and the transfer.
void TakePage(benchmark::State& state, TW_UINT16 mechanism, TW_UINT16 pixelType, simulator::PixelSize size) {
    const test::Sandbox sandbox;
    const test::SimulatedScanner scanner;
    test::TwainHost host;
    auto& firmware = scanner.firmware();
    require(host.open(), "The source does not open.");
    require(host.set(ICAP_XFERMECH, mechanism), "No mechanism.");
    require(host.set(ICAP_PIXELTYPE, pixelType), "No pixel type.");
    require(host.set(CAP_DUPLEXENABLED, false), "No simplex.");
    require(host.set(ICAP_XRESOLUTION, 300), "No resolution.");

    // The manager's memory: the host's own is slow on purpose, and fills every new block.
    TW_ENTRYPOINT entryPoint{sizeof entryPoint, host.entryPoint().DSM_Entry};
    host.send(DG_CONTROL, DAT_ENTRYPOINT, MSG_SET, &entryPoint);

    PageFeed feed(scanner.usb(), firmware, size);
    require(host.enable(), "The source does not enable.");
    feed.grantFirst();
    host.awaitNotification(MSG_XFERREADY);
    Application application(host, mechanism);
    application.transfer();

    const uint32_t bits = pixelType == TWPT_RGB ? 24 : pixelType == TWPT_GRAY ? 8 : 1;
    reportPages(state, feed, feed.firstFileSize(bits), [&] {
        application.endTransfer();
        application.transfer();
    });
}

BENCHMARK_CAPTURE(TakePage, NativeColor, TWSX_NATIVE, TWPT_RGB, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, NativeGray, TWSX_NATIVE, TWPT_GRAY, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, NativeBitonal, TWSX_NATIVE, TWPT_BW, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, MemoryColor, TWSX_MEMORY, TWPT_RGB, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, MemoryGray, TWSX_MEMORY, TWPT_GRAY, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, MemoryBitonal, TWSX_MEMORY, TWPT_BW, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, NativeColor1MB, TWSX_NATIVE, TWPT_RGB, ONE_MB)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, NativeColor8MB, TWSX_NATIVE, TWPT_RGB, EIGHT_MB)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, NativeColor64MB, TWSX_NATIVE, TWPT_RGB, SIXTY_FOUR_MB)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, MemoryColor1MB, TWSX_MEMORY, TWPT_RGB, ONE_MB)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, MemoryColor8MB, TWSX_MEMORY, TWPT_RGB, EIGHT_MB)->Apply(configurePages);
BENCHMARK_CAPTURE(TakePage, MemoryColor64MB, TWSX_MEMORY, TWPT_RGB, SIXTY_FOUR_MB)->Apply(configurePages);

} // namespace
} // namespace kestra::bench
