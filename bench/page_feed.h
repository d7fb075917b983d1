// Feeds the simulated scanner's pages to the host one at a time. Each page is made and put into the transport's reads
// before the clock starts, and the reads are held back until then, so that the clock sees the host's work alone.
//
// What a page costs the host is the processor time of all the process's threads, user and system (page faults
// included), from the release of the reads until the application has the page: the transport's reassembly, the API's
// threads, the driver's, the application's calls, its freeing of what it was given, and whatever idle threads do
// meanwhile. Left out, because it is done before: the simulator's rendering, encoding and framing, and its copy into
// the reads, which on a real bus is the controller's.
#pragma once

#include "bench/ratio.h"
#include "simulator/simulator.h"
#include "tests/support/recorder.h"

#include <stdexcept>

namespace kestra::bench {

// A4 at 300 dpi.
constexpr simulator::PixelSize A4{2480, 3508};

// Pages of a colour BMP that hold about 1, 8 and 64 MB: A4's rows, fewer or more of them.
constexpr size_t COLOR_ROW = 2480 * 3;
constexpr simulator::PixelSize ONE_MB{2480, 1'000'000 / COLOR_ROW};
constexpr simulator::PixelSize EIGHT_MB{2480, 8'000'000 / COLOR_ROW};
constexpr simulator::PixelSize SIXTY_FOUR_MB{2480, 64'000'000 / COLOR_ROW};

inline void require(bool succeeded, const char* what) {
    if (!succeeded)
        throw std::runtime_error(what);
}

class PageFeed {
public:
    // More than any benchmark takes; a loaded sheet costs no memory.
    static constexpr size_t SHEETS = 1000;

    PageFeed(simulator::UsbControl& usb, simulator::FirmwareControl& firmware, simulator::PixelSize size)
        : m_usb(usb), m_firmware(firmware) {
        m_firmware.setPageSize(size);
        m_firmware.keepFilesUpTo(0);
        m_firmware.stepImages(0);
        m_firmware.loadPaper(SHEETS);
    }

    // Lets the first image go as soon as the host starts the scan, which some hosts do only when they ask for a page.
    void grantFirst() { m_firmware.stepImages(1); }

    // Has the next image made and put into the reads, where the host cannot see it yet.
    void prepare() {
        require(test::eventually([&] { return m_usb.status().queuedReads == QUEUED_READS; }),
                "The transport does not queue its reads.");
        m_usb.holdCompletions(true);
        const uint64_t sent = m_firmware.status().imagesSent;
        m_firmware.stepImages(1);
        require(m_firmware.waitUntil([&](const auto& status) { return status.imagesSent > sent; }),
                "The scanner sends no image.");
    }

    // Lets the host see it.
    void release() { m_usb.holdCompletions(false); }

private:
    // The transport's ring: room for an image of 64 MiB.
    static constexpr size_t QUEUED_READS = 256;

    simulator::UsbControl& m_usb;
    simulator::FirmwareControl& m_firmware;
};

} // namespace kestra::bench
