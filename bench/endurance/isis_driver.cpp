#include "bench/endurance/driver.h"
#include "isis/bridge/tags/tag_table.h"
#include "isis/common/settings.h"
#include "tests/support/isis_host.h"
#include "tests/support/recorder.h"

#include <optional>

namespace kestra::endurance {
namespace {

using namespace isis;

constexpr uint16_t REQUEST_SIZES[] = {1'000, 0x7FF0, 0xFFFF};

// The bridge holds the scanner once this many sheets wait for the host, unless its settings say otherwise.
constexpr size_t MAX_BUFFERS = 10;

class IsisDriver final : public Driver {
public:
    explicit IsisDriver(Random random) : m_random(random) {}

    ~IsisDriver() override {
        if (m_host)
            m_host->unload();
    }

    // Once its last use has ended, the shell serves again only when it is loaded anew.
    void open() override {
        m_host.emplace();
        if (const int outcome = m_host->open())
            throw std::runtime_error("Opening the driver gave " + std::to_string(outcome) + ".");
        m_host->setAll({{TAG_SCANTYPE, SCANTYPE_DUPLEX}, {TAG_SCANAHEAD, 1}});
        if (m_fullPages)
            m_host->setAll({{TAG_PAGESIZE, PAGE_SIZE_A4}});
        for (const int32_t window : {-1, 1}) {
            m_host->setAll({{TAG_WINDOW, window}, {TAG_SAMPLESPERPIXEL, 3}});
            if (m_fullPages)
                m_host->setAll({{TAG_XRESOLUTION, FULL_PAGE_RESOLUTION}, {TAG_YRESOLUTION, FULL_PAGE_RESOLUTION}});
        }
    }

    void close() override { m_host->close(); }

    // The driver denies that there is paper until it has heard of it, and for a second after a batch.
    bool start() override {
        m_complete = false;
        test::Answer<uint32_t> stack;
        const bool answered = test::eventually([&] {
            stack = m_host->ask<uint32_t>(PIX_DRV_STACK);
            return stack.value == STACK_LOADED || stack.outcome != 0;
        });
        if (!answered)
            throw std::runtime_error("The driver does not see the paper.");
        return stack.outcome == 0;
    }

    News next(Pixels& page) override {
        const auto stack = m_host->ask<uint32_t>(PIX_DRV_STACK);
        test::IsisPage read{stack.outcome != 0 ? stack.outcome : -ISIS_NO_PAGE};
        if (stack.value == STACK_LOADED)
            read = m_host->readPage(m_fullPages ? std::ranges::max(REQUEST_SIZES) : m_random.among(REQUEST_SIZES));

        page = std::move(read.data);
        m_complete = read.outcome == -ISIS_NO_PAGE;
        return read.outcome == 0 ? News::Page : m_complete ? News::Complete : News::Failed;
    }

    // A host cancels by ending a page early or by clearing what was scanned ahead. A complete batch needs neither.
    void finish() override {
        if (m_complete && m_random.oneIn(4))
            return;
        if (m_random.oneIn(2) && m_host->get(TAG_SCANAHEAD_PAGES) > 0 && m_host->call(PIX_DRV_SPAGE) == 0)
            m_host->send(PIX_DRV_ESTACK);
        else
            m_host->send(PIX_DRV_SCANAHEADCLEAR);
    }

    void dismissLateFault() override { m_host->send(PIX_DRV_SCANAHEADCLEAR); }

    void scanFullPages() override { m_fullPages = true; }

    // The bridge takes every image at once and holds the scanner itself once enough sheets wait for the host, long
    // before the FIFO fills: that then gets only what arrives after the brake, for the API stops delivering too. The
    // bridge holds the sheets in its document queue, one more whose last image was being delivered then, and the sheet
    // that the host reads.
    FullPageQueues fullPageQueues() const override { return {0, BEYOND_HOLD, (MAX_BUFFERS + 1 + 1) * PAGES_PER_SHEET}; }

private:
    Random m_random;
    std::optional<test::IsisHost> m_host;
    bool m_complete = false;
    bool m_fullPages = false;
};

} // namespace

std::unique_ptr<Driver> makeIsisDriver(Random random) {
    return std::make_unique<IsisDriver>(random);
}

} // namespace kestra::endurance
