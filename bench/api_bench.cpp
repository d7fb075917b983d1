#include "api/images/icc_conversion.h"
#include "api/images/lcms_handles.h"
#include "api/library.h"
#include "bench/ratio.h"
#include "simulator/pages/image_file.h"
#include "tests/support/api_host.h"
#include "tests/support/simulated_scanner.h"

namespace kestra::bench {
namespace {

using platform::SharedBuffer;

// A4 in colour at 300 dpi.
constexpr simulator::Page PAGE{.size = {2480, 3508}};

// A command through both libraries to the simulated scanner and back, against a pause of 10 ms: what a dispatcher that
// polled would add at worst.
void CommandRoundTrip(benchmark::State& state) {
    const test::Sandbox sandbox;
    const test::SimulatedScanner scanner;
    const test::ApiHost api;
    if (api.connect() != ERR_NOERROR)
        throw std::runtime_error("There is no connection.");

    reportRatio(
        state, [&] { return timeOf([&] { api.SetNumberOfSheets(1); }); },
        [] { return timeOf([] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }); });
}
BENCHMARK(CommandRoundTrip)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

// From the transport's callback to the application's, against one copy. The application must get the same buffer.
void DeliverImage(benchmark::State& state) {
    static test::Recorder<SharedBuffer> delivered;
    api::Library library({}, {});
    library.callbacks.setImage([](ImageInfo_t* info, unsigned char* image) {
        SharedBuffer::adopt(info);
        delivered.add(SharedBuffer::adopt(image));
    });
    library.fifo.open();
    const platform::Worker delivery([&](const std::stop_token& stop) { library.images.runDelivery(stop); });

    const auto file = encodePage(PAGE, {});
    const auto size = static_cast<uint32_t>(file.size());
    const auto deliver = [&] {
        SharedBuffer info(sizeof(ImageInfo_t));
        *info.as<ImageInfo_t>() = {.length = sizeof(ImageInfo_t), .imageproperties = {.size = size}};
        SharedBuffer image = SharedBuffer::copyOf(file);
        const uint8_t* const sent = image.data();
        SharedBuffer received;
        const Seconds time = timeOf([&] {
            library.DataInCBImg(std::move(info), std::move(image));
            received = delivered.take();
        });
        if (received.data() != sent)
            throw std::runtime_error("The image was copied.");
        return time;
    };
    reportRatio(state, deliver, [&] { return timeOfCopy(file); });
}
BENCHMARK(DeliverImage)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// The whole step from TIFF to TIFF, against a ready-made transform of the pixels alone into fresh memory.
void ConvertColors(benchmark::State& state) {
    const auto source = api::targetProfile(EnumIccTarget::ADOBE_RGB);
    const auto file = encodePage(PAGE, {.encoding = simulator::Encoding::Tiff, .iccProfile = source});
    const api::RowLayout rows{PAGE.size.width, PAGE.size.height, static_cast<int32_t>(PAGE.rowSize())};

    const auto pixels = renderPage(PAGE);
    const api::IccProfile from(cmsOpenProfileFromMem(source.data(), static_cast<cmsUInt32Number>(source.size())));
    const api::IccProfile to(cmsCreate_sRGBProfile());
    const api::IccTransform transform(
        cmsCreateTransform(from.get(), TYPE_RGB_8, to.get(), TYPE_RGB_8, INTENT_ABSOLUTE_COLORIMETRIC, 0));

    const auto convert = [&] {
        SharedBuffer result;
        const Seconds time = timeOf([&] { result = ConvertImageIcc(file, rows, {EnumIccTarget::SRGB, true}); });
        if (!result)
            throw std::runtime_error("The image was not converted.");
        return time;
    };
    const auto transformAlone = [&] {
        const SharedBuffer result(pixels.size());
        return timeOf(
            [&] { cmsDoTransform(transform.get(), pixels.data(), result.data(), PAGE.size.width * PAGE.size.height); });
    };
    reportRatio(state, convert, transformAlone);
}
BENCHMARK(ConvertColors)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestra::bench
