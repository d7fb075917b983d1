/*
 * Plays a TWAIN application for the Rig, with a random choice of transfer mechanism, buffer size
 * and way of stopping. m_state follows the source through the protocol: start() enables it, next()
 * ends the previous transfer and makes the next one, and finish() or close() brings it back to
 * Open. Requests that must succeed go through require(), which throws; a refused enable or a
 * broken transfer is returned as a failed job instead.
 */
#include "bench/endurance/driver.h"
#include "tests/support/twain_host.h"

#include <sstream>
#include <utility>

namespace kestra::endurance {

using namespace kestra::twain;
namespace {

constexpr TW_UINT32 BUFFER_SIZES[] = {32'768, 100'000, 1'000'000};

void require(const char* request, TwainResult result) {
    if (result.failed()) {
        std::ostringstream text;
        text << request << " was answered with " << result << '.';
        throw std::runtime_error(text.str());
    }
}

class TwainDriver final : public Driver {
public:
    explicit TwainDriver(Random random) : m_random(random) {}

    void open() override {
        require("MSG_OPENDS", m_host.open());
        require("ICAP_PIXELTYPE", m_host.set(ICAP_PIXELTYPE, TWPT_RGB));
        require("CAP_DUPLEXENABLED", m_host.set(CAP_DUPLEXENABLED, 1));
        if (m_fullPages) {
            require("ICAP_SUPPORTEDSIZES", m_host.set(ICAP_SUPPORTEDSIZES, TWSS_A4));
            require("ICAP_XRESOLUTION", m_host.set(ICAP_XRESOLUTION, FULL_PAGE_RESOLUTION));
            require("ICAP_YRESOLUTION", m_host.set(ICAP_YRESOLUTION, FULL_PAGE_RESOLUTION));
        }
    }

    void close() override {
        disable();
        require("MSG_CLOSEDS", m_host.close());
    }

    bool start() override {
        m_native = m_random.oneIn(2);
        require("ICAP_XFERMECH", m_host.set(ICAP_XFERMECH, m_native ? TWSX_NATIVE : TWSX_MEMORY));
        // A transfer notice left from an earlier job would otherwise pass for this one's first
        // page.
        m_host.notifications.clear();
        if (m_host.enable().failed())
            return false;
        m_state = State::Enabled;
        return true;
    }

    News next(Pixels& page) override {
        // The first page is announced by a notification. After that, ending the transfer tells how
        // many are pending, and 0 means that the source has gone back to Enabled.
        if (m_state == State::Enabled ? m_host.notifications.take() != MSG_XFERREADY : m_host.endTransfer() == 0) {
            m_state = State::Enabled;
            return News::Complete;
        }
        m_state = State::TransferReady;

        TW_IMAGEINFO info{};
        require("DAT_IMAGEINFO", m_host.send(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info));
        // Drawn for native transfers too, so the mechanism does not shift later draws.
        const TW_UINT32 bufferSize = m_fullPages ? std::ranges::max(BUFFER_SIZES) : m_random.among(BUFFER_SIZES);
        const auto image = m_native ? m_host.transferNative() : m_host.transferMemory(bufferSize);
        // The state stays TransferReady, so finish() may still reset the pending pages.
        if (image.result.code != TWRC_XFERDONE)
            return News::Failed;
        m_state = State::Transferring;
        page = m_native ? pixelsOfBitmap(image.bytes) : pixelsOfRows(image.bytes, info.ImageWidth, info.ImageLength);
        return News::Page;
    }

    // Some applications step down state by state, and some just disable the source.
    void finish() override {
        TW_PENDINGXFERS pending{};
        if (m_state == State::Transferring && m_random.oneIn(3))
            m_host.send(DG_CONTROL, DAT_PENDINGXFERS, MSG_STOPFEEDER, &pending);
        // From Transferring, a third of the jobs go straight to disable(). If pages are pending
        // after the others end their transfer, two thirds of those also send MSG_RESET.
        if (m_state == State::Transferring && !m_random.oneIn(3))
            m_state = m_host.endTransfer() == 0 ? State::Enabled : State::TransferReady;
        if (m_state == State::TransferReady && !m_random.oneIn(3))
            require("MSG_RESET", m_host.send(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending));
        disable();
    }

    void scanFullPages() override { m_fullPages = true; }

    // As with the API, but the source keeps the image that the application is to take next in a slot of its own.
    FullPageQueues fullPageQueues() const override { return {FIFO_LIMIT - 1, FIFO_LIMIT + BEYOND_HOLD, 1}; }

private:
    // These match TWAIN's states 4 to 7; Open is also the value before the source is opened.
    enum class State { Open, Enabled, TransferReady, Transferring };

    void disable() {
        // Sets Open before the request, so a second call, as from close() after finish(), sends
        // nothing.
        if (std::exchange(m_state, State::Open) != State::Open)
            require("MSG_DISABLEDS", m_host.disable());
    }

    Random m_random;
    test::TwainHost m_host;
    State m_state = State::Open;
    bool m_native = true;
    bool m_fullPages = false;
};

} // namespace

std::unique_ptr<Driver> makeTwainDriver(Random random) {
    return std::make_unique<TwainDriver>(random);
}

} // namespace kestra::endurance
