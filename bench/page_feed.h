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
        : m_usb(usb), m_firmware(firmware), m_size(size) {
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

    // The size of the file of the first image, which must be the only one so far and have this depth.
    size_t firstFileSize(uint32_t bitsPerPixel) {
        const auto sent = m_firmware.takeSentImages();
        require(sent.size() == 1 && sent[0].page.bitsPerPixel == bitsPerPixel && sent[0].page.size == m_size,
                "The scanner sent the wrong image.");
        return sent[0].size;
    }

private:
    // The transport's ring: room for an image of 64 MiB.
    static constexpr size_t QUEUED_READS = 256;

    simulator::UsbControl& m_usb;
    simulator::FirmwareControl& m_firmware;
    simulator::PixelSize m_size;
};

// Times the host's work on each page, which `takePage` finishes, against one copy of as many bytes as the scanner's
// file has: into fresh memory as the counter "ratio", and into warm memory as "warm".
template <class TakePage>
void reportPages(benchmark::State& state, PageFeed& feed, size_t fileSize, TakePage&& takePage) {
    const std::vector<uint8_t> file(fileSize, 1);
    WarmCopy warm(fileSize);
    const auto page = [&] {
        feed.prepare();
        return processTimeOf([&] {
            feed.release();
            takePage();
        });
    };
    reportRatios(state, page,
                 {{"ratio", [&] { return timeOfFreshCopy(file); }}, {"warm", [&] { return warm.timeOf(file); }}});
}

inline void configurePages(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
}

} // namespace kestra::bench
