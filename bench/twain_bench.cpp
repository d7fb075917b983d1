#include "bench/ratio.h"
#include "client/api_functions.h"
#include "platform/memory.h"
#include "tests/support/simulated_scanner.h"
#include "tests/support/twain_host.h"

namespace kestra::bench {
namespace {

void require(bool succeeded) {
    if (!succeeded)
        throw std::runtime_error("The source refused.");
}

// Fetches the image into fresh memory, as the baseline copies it.
class Application {
public:
    Application(test::TwainHost& host, TW_UINT16 mechanism) : m_host(host), m_mechanism(mechanism) {}
    ~Application() { platform::freeGlobal(m_block); }

    void transfer() {
        if (m_mechanism == TWSX_NATIVE)
            return require(m_host.send(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &m_block).code == TWRC_XFERDONE);
        TW_SETUPMEMXFER setup{};
        m_host.send(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup);
        m_block = platform::allocateGlobal(setup.Preferred);
        TW_IMAGEMEMXFER record{.Memory = {TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, m_block}};
        require(m_host.send(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &record).code == TWRC_XFERDONE);
    }

private:
    test::TwainHost& m_host;
    TW_UINT16 m_mechanism;
    void* m_block = nullptr;
};

// From the image callback to the application's buffer, against one copy. The back of an A4 sheet at 300 dpi waits in
// the callback while the application holds the front; the clock runs from the MSG_ENDXFER that lets it in.
void TakeImage(benchmark::State& state, TW_UINT16 mechanism, TW_UINT16 pixelType) {
    const test::Sandbox sandbox;
    const test::SimulatedScanner scanner;
    test::TwainHost host;
    auto& firmware = scanner.firmware();
    firmware.setPageSize({{2480, 3508}});
    require(host.open() == success() && !host.set(ICAP_XFERMECH, mechanism).failed() &&
            !host.set(ICAP_PIXELTYPE, pixelType).failed());

    // The test host's own memory is slow on purpose.
    TW_ENTRYPOINT entryPoint{sizeof entryPoint, host.entryPoint().DSM_Entry};
    host.send(DG_CONTROL, DAT_ENTRYPOINT, MSG_SET, &entryPoint);
    const auto api = platform::Module::loaded(API_LIBRARY_NAME);
    ApiFunctions functions;
    require(functions.bindAll(api));

    std::vector<uint8_t> page;
    const auto take = [&] {
        firmware.loadPaper(1);
        require(host.enable() == success());
        host.awaitNotification(MSG_XFERREADY);
        require(firmware.waitUntil([](const auto& status) { return status.state == KES_STATE_READY; }));
        require(test::eventually([&] { return functions.ImagesInFifo() == 1 && functions.ImagesAvailable() == 1; }));
        page.resize(firmware.takeSentImages().at(1).size, 1);
        Application(host, mechanism).transfer();

        Application application(host, mechanism);
        const Seconds time = timeOf([&] {
            host.endTransfer();
            application.transfer();
        });
        host.endTransfer();
        host.disable();
        return time;
    };
    reportRatio(state, take, [&] { return timeOfCopy(page); });
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(TakeImage, NativeColor, TWSX_NATIVE, TWPT_RGB)->Apply(configure);
BENCHMARK_CAPTURE(TakeImage, MemoryColor, TWSX_MEMORY, TWPT_RGB)->Apply(configure);
BENCHMARK_CAPTURE(TakeImage, MemoryGray, TWSX_MEMORY, TWPT_GRAY)->Apply(configure);

} // namespace
} // namespace kestra::bench
