// The ISIS driver as a host meets it: KesUsb3.pxn loaded by name, with KesScn.dll and KesApi.dll behind it, over the
// simulated scanner.

#include "bench/page_feed.h"
#include "isis/bridge/tags/tag_table.h"
#include "tests/support/isis_host.h"
#include "tests/support/simulated_scanner.h"

namespace kestra::bench {
namespace {

using namespace isis;

// The most that PIX_DRV_DATA hands out at a time, into one buffer that the host keeps.
constexpr uint16_t PIECE = 0x7FF0;

// Reads one page as a host does, without the test host's records and copies.
void readPage(test::IsisHost& host, std::vector<uint8_t>& piece) {
    require(host.ask<uint32_t>(PIX_DRV_STACK).value == STACK_LOADED, "There is no page.");
    require(host.call(PIX_DRV_SPAGE) == 0, "The page does not start.");
    for (int count = 0; count != -ISIS_END_OF_ZONE;) {
        count = host.call(PIX_DRV_DATA, PIECE, toParam(piece.data()));
        require(count > 0 || count == -ISIS_END_OF_ZONE, "PIX_DRV_DATA failed.");
        benchmark::DoNotOptimize(piece.data());
    }
    host.send(PIX_DRV_ESTACK);
}

// Host processor time per page, from the reads that hold the page until the host has read it out with its default
// tags for the depth.
void ReadPage(benchmark::State& state, Tag depthTag, int32_t depth, uint32_t bits, simulator::PixelSize size) {
    const test::Sandbox sandbox;
    const test::SimulatedScanner scanner;
    test::IsisHost host;
    auto& firmware = scanner.firmware();
    require(host.open() == 0, "The driver does not open.");
    host.setAll({{TAG_SCANAHEAD, 1}, {TAG_SCANTYPE, SCANTYPE_SIMPLEX}, {TAG_XRESOLUTION, 300}});
    host.setAll({{depthTag, depth}});

    PageFeed feed(scanner.usb(), firmware, size);
    require(test::eventually([&] { return host.ask<uint32_t>(PIX_DRV_STACK).value == STACK_LOADED; }),
            "The driver does not see the paper.");
    std::vector<uint8_t> piece(PIECE, 1);
    feed.grantFirst();
    readPage(host, piece);

    reportPages(state, feed, feed.firstFileSize(bits), [&] { readPage(host, piece); });
    host.send(PIX_DRV_SCANAHEADCLEAR);
}

BENCHMARK_CAPTURE(ReadPage, Color, TAG_SAMPLESPERPIXEL, 3, 24, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(ReadPage, Gray, TAG_BITSPERSAMPLE, 8, 8, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(ReadPage, Bitonal, TAG_BITSPERSAMPLE, 1, 1, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(ReadPage, Color1MB, TAG_SAMPLESPERPIXEL, 3, 24, ONE_MB)->Apply(configurePages);
BENCHMARK_CAPTURE(ReadPage, Color8MB, TAG_SAMPLESPERPIXEL, 3, 24, EIGHT_MB)->Apply(configurePages);
BENCHMARK_CAPTURE(ReadPage, Color64MB, TAG_SAMPLESPERPIXEL, 3, 24, SIXTY_FOUR_MB)->Apply(configurePages);

} // namespace
} // namespace kestra::bench
