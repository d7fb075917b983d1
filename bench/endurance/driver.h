// An application that scans both sides in colour, through one of the three interfaces.
#pragma once

#include "bench/endurance/random.h"
#include "protocol/bytes.h"
#include "simulator/pages/page.h"
#include "transport/usb_receiver.h"

#include <memory>
#include <vector>

namespace kestra::endurance {

// Red, green and blue, from the top row down and without padding.
using Pixels = std::vector<uint8_t>;

// What the interface has told the application.
enum class News { Page, Complete, Failed };

constexpr size_t PAGES_PER_SHEET = 2;

// A4 at 300 dpi in colour, as a full page.
constexpr int FULL_PAGE_RESOLUTION = 300;
constexpr simulator::PixelSize FULL_PAGE{2480, 3508};
constexpr size_t FULL_PAGE_SIZE = size_t{FULL_PAGE.width} * 3 * FULL_PAGE.height;

// The API's FIFO limit, which none of the interfaces changes unless told.
constexpr uint32_t FIFO_LIMIT = 8;

// The transport's queued reads, which take in what the scanner sends before the API has heard of it.
constexpr size_t TRANSPORT_READS = size_t{transport::UsbReceiver::SLOT_COUNT} * transport::TRANSFER_SIZE;

// Full pages that may still come once the API has sent "brake": the rest of the sheet under the cameras, and those that
// the transport's reads had already taken in, for the API counts an image only once it is whole.
constexpr uint32_t BEYOND_HOLD = 1 + (TRANSPORT_READS + FULL_PAGE_SIZE - 1) / FULL_PAGE_SIZE;

// Where the queues stand while the scanner is held for an application that is slow with full pages.
struct FullPageQueues {
    uint32_t fewestInFifo; // as ImagesInFifo counts them, the image that is being delivered included
    uint32_t mostInFifo;
    size_t pagesHeld; // by the interface itself beside the FIFO, at most
};

// Creating one loads the libraries. Destroying it unloads them without a word, whatever they are doing. Where an
// interface offers several ways, the driver picks one at random. Anything that no fault can excuse throws.
class Driver {
public:
    virtual ~Driver() = default;

    virtual void open() = 0;
    virtual void close() = 0; // also in the middle of a job

    // Begins a job over all the paper in the feeder. Tells whether the interface has accepted it.
    virtual bool start() = 0;

    // Waits for the next page, or for the end of the job.
    virtual News next(Pixels& page) = 0;

    // Follows every start, and cancels whatever is left of the job.
    virtual void finish() = 0;

    // A fault may have struck just after the job was reported as complete. An interface that would tell of it at the
    // next start is told that it has been dealt with.
    virtual void dismissLateFault() {}

    // From the next open on, scans A4 at 300 dpi, with the queues at their factory sizes and the largest transfers
    // that the interface offers, as an office that scans real pages all day would.
    virtual void scanFullPages() = 0;

    // What the queues hold while an application is slow with full pages.
    virtual FullPageQueues fullPageQueues() const = 0;
};

std::unique_ptr<Driver> makeApiDriver(Random random);
std::unique_ptr<Driver> makeTwainDriver(Random random);
std::unique_ptr<Driver> makeIsisDriver(Random random);

// Of rows that are padded to whole words.
Pixels pixelsOfRows(Bytes rows, size_t width, size_t height);

// Of a bottom-up bitmap that begins with its info header.
Pixels pixelsOfBitmap(Bytes bitmap);

} // namespace kestra::endurance
