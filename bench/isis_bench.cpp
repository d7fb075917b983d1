// Preparing a page for an ISIS host and reading it out may cost 3 times one plain copy into fresh memory at most.

#include "bench/ratio.h"
#include "isis/bridge/pages/image_preparation.h"
#include "isis/bridge/tags/tag_table.h"
#include "simulator/pages/image_file.h"

namespace kestra::bench {
namespace {

using namespace isis;

// A4 at 300 dpi, and a pixel wider so that the rows of every depth have padding to lose.
constexpr simulator::PixelSize PAGE{2481, 3508};

// The most that PIX_DRV_DATA hands out at a time.
constexpr size_t PIECE = 0x7FF0;

void PrepareAndRead(benchmark::State& state, uint32_t bitsPerPixel, PixelFormat format) {
    const simulator::Page page{.size = PAGE, .bitsPerPixel = bitsPerPixel};
    const std::vector<uint8_t> file = encodePage(page, {});
    const BmpGeometry geometry{PAGE.width, PAGE.height,
                               static_cast<int32_t>(bytesPerLine(page, simulator::Encoding::Bmp))};
    std::vector<uint8_t> hostBuffer(PIECE);

    const auto subject = [&] {
        const auto image = platform::SharedBuffer::copyOf(file);
        return timeOf([&] {
            const Bytes data = prepareBmp(image.bytes(), geometry, format).value();
            for (size_t at = 0; at < data.size(); at += PIECE) {
                std::memcpy(hostBuffer.data(), &data[at], std::min(PIECE, data.size() - at));
                benchmark::ClobberMemory();
            }
        });
    };
    reportRatio(state, subject, [&] { return timeOfCopy(file); });
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
}

// For each depth, the format that takes the most work.
BENCHMARK_CAPTURE(PrepareAndRead, Color, 24, PixelFormat{PIXELS_RGB, FILL_HIGH_BIT_FIRST})->Apply(configure);
BENCHMARK_CAPTURE(PrepareAndRead, Gray, 8, PixelFormat{PIXELS_WHITE_IS_ZERO, FILL_HIGH_BIT_FIRST})->Apply(configure);
BENCHMARK_CAPTURE(PrepareAndRead, Bitonal, 1, PixelFormat{PIXELS_WHITE_IS_ZERO, FILL_LOW_BIT_FIRST})->Apply(configure);

} // namespace
} // namespace kestra::bench
