// An application that scans both sides in colour, through one of the three interfaces.
#pragma once

#include "bench/endurance/random.h"
#include "protocol/bytes.h"

#include <memory>
#include <vector>

namespace kestra::endurance {

// Red, green and blue, from the top row down and without padding.
using Pixels = std::vector<uint8_t>;

// What the interface has told the application.
enum class News { Page, Complete, Failed };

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
};

std::unique_ptr<Driver> makeApiDriver(Random random);
std::unique_ptr<Driver> makeTwainDriver(Random random);
std::unique_ptr<Driver> makeIsisDriver(Random random);

// Of rows that are padded to whole words.
Pixels pixelsOfRows(Bytes rows, size_t width, size_t height);

// Of a bottom-up bitmap that begins with its info header.
Pixels pixelsOfBitmap(Bytes bitmap);

} // namespace kestra::endurance
