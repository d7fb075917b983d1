// The scanner API as an application meets it: KesApi.dll loaded by name, over the simulated scanner.

#include "api/images/icc_conversion.h"
#include "api/images/lcms_handles.h"
#include "bench/page_feed.h"
#include "profile/profile_data.h"
#include "profile/schema.h"
#include "simulator/pages/image_file.h"
#include "tests/support/api_host.h"
#include "tests/support/simulated_scanner.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kestra::bench {
namespace {

using platform::SharedBuffer;

constexpr uint32_t BITS[] = {24, 8, 1}; // by stream

// The front in one stream, as BMP at 300 dpi.
ProfileData frontOnly(ProfileData profile, uint32_t stream) {
    ensureOwnSchemaVersion();
    profile.resolution.resMode = EnumResolution::DPI_300;
    for (ProfileSide& side : profile.sides)
        side.enabledColor = side.enabledGray = side.enabledBitonal = side.enabledStreamControl = false;
    ProfileSide& front = profile.sides[FRONT_SIDE];
    front.enabledColor = stream == KES_IP_STREAM_COLOR;
    front.enabledGray = stream == KES_IP_STREAM_GRAY;
    front.enabledBitonal = stream == KES_IP_STREAM_BITONAL;
    front.color.compression = front.gray.compression = front.bitonal.compression = EnumCompression::UNCOMPRESSED_BMP;
    front.color.resolution = front.gray.resolution = front.bitonal.resolution = EnumStreamResolution::SCAN_RESOLUTION;
    return profile;
}

// Host processor time per page, from the reads that hold the page until the application has taken the image from its
// callback and freed both buffers, as it does once it has stored the image.
void ScanPage(benchmark::State& state, uint32_t stream, simulator::PixelSize size) {
    const test::Sandbox sandbox;
    const test::SimulatedScanner scanner;
    test::ApiHost api;
    auto& firmware = scanner.firmware();
    require(api.connect() == ERR_NOERROR, "There is no connection.");
    require(api.setProfile(writeProfile(frontOnly(firmware.profile(), stream))) == ERR_NOERROR, "No profile.");
    PageFeed feed(scanner.usb(), firmware, size);
    require(api.SetReady(true) == ERR_NOERROR && api.ScanStart() == ERR_NOERROR, "The scan does not start.");

    feed.grantFirst();
    api.images.take();
    reportPages(state, feed, feed.firstFileSize(BITS[stream]), [&] { api.images.take(); });
    api.ScanStop();
}

BENCHMARK_CAPTURE(ScanPage, Color, KES_IP_STREAM_COLOR, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(ScanPage, Gray, KES_IP_STREAM_GRAY, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(ScanPage, Bitonal, KES_IP_STREAM_BITONAL, A4)->Apply(configurePages);
BENCHMARK_CAPTURE(ScanPage, Color1MB, KES_IP_STREAM_COLOR, ONE_MB)->Apply(configurePages);
BENCHMARK_CAPTURE(ScanPage, Color8MB, KES_IP_STREAM_COLOR, EIGHT_MB)->Apply(configurePages);
BENCHMARK_CAPTURE(ScanPage, Color64MB, KES_IP_STREAM_COLOR, SIXTY_FOUR_MB)->Apply(configurePages);

// Hands a token to another thread and waits for it to come back: the least that any answer from another thread costs.
class PingPong {
public:
    PingPong()
        : m_partner([this] {
              std::unique_lock lock(m_mutex);
              for (;;) {
                  m_changed.wait(lock, [&] { return m_turn != Turn::Caller; });
                  if (m_turn == Turn::Over)
                      return;
                  m_turn = Turn::Caller;
                  m_changed.notify_all();
              }
          }) {}

    ~PingPong() {
        {
            const std::lock_guard lock(m_mutex);
            m_turn = Turn::Over;
        }
        m_changed.notify_all();
        m_partner.join();
    }

    Seconds roundTrip() {
        return timeOf([&] {
            std::unique_lock lock(m_mutex);
            m_turn = Turn::Partner;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_turn == Turn::Caller; });
        });
    }

private:
    enum class Turn { Caller, Partner, Over };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Turn m_turn = Turn::Caller;
    std::thread m_partner;
};

// A command through both libraries to the simulated scanner and back, on the wall clock, against a bare ping-pong
// between two threads. The command's road crosses four threads: the caller's, the firmware's, the transport's receive
// thread and the API's dispatcher.
void CommandRoundTrip(benchmark::State& state) {
    const test::Sandbox sandbox;
    const test::SimulatedScanner scanner;
    const test::ApiHost api;
    require(api.connect() == ERR_NOERROR, "There is no connection.");
    PingPong pingPong;
    reportRatio(
        state, [&] { return timeOf([&] { api.SetNumberOfSheets(1); }); }, [&] { return pingPong.roundTrip(); });
}
BENCHMARK(CommandRoundTrip)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// A4 in colour at 300 dpi.
constexpr simulator::Page PAGE{.size = A4};

// The API's colour step from TIFF to TIFF, in process, against a ready-made transform of the pixels alone into fresh
// memory.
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
        require(static_cast<bool>(result), "The image was not converted.");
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
