// scan_isis FOLDER: scans whatever lies in the feeder into JPEG files, as the host of the ISIS driver.
//
// The report goes to standard error, because the libraries trace their profile handling on standard output.
#include "isis/common/isis.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/text.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

using namespace kestra;
using namespace kestra::isis;

namespace {

// The driver describes each page to the next driver of the chain, by setting that one's tags.
std::map<Tag, int32_t> pageTags;

int32_t KESTRA_ISIS_CALL nextDriver(NextDriverEntry*, uint32_t message, Param p1, Param p2) {
    if (message == PIX_TAG_SET_LONG)
        pageTags[lowHalf(p1)] = static_cast<int32_t>(p2);
    else if (message == PIX_TAG_SET_RATIONAL)
        pageTags[lowHalf(p1)] = static_cast<int32_t>(pointerOf<Rational>(p2)->numerator);
    return 0;
}

// One use of the driver.
class Driver {
public:
    Driver() {
        if (!m_library.bind(m_descriptor.entry, "PixMain"))
            throw std::runtime_error("KesUsb3.pxn cannot be loaded.");
        if (const Status status = send(PIX_DRV_LOADED))
            throw std::runtime_error(platform::formatText("The driver is not installed properly (%d).", status.word()));
    }

    ~Driver() { send(PIX_DRV_EDRIVER); }

    Status send(uint16_t message, Param p1 = 0, Param p2 = 0) {
        return Status::fromWord(m_descriptor.entry(m_descriptor.handle, message, p1, p2));
    }

    // Throws the driver's own words for an error.
    void check(Status status) {
        if (!status.failed())
            return;
        char text[ERROR_TEXT_SIZE] = {};
        send(PIX_DRV_GET_STRING, static_cast<uint32_t>(status.word()), toParam(text));
        throw std::runtime_error(text);
    }

    void set(Tag tag, Param value) { check(send(PIX_TAG_SET_LONG, tag, value)); }

private:
    platform::Module m_library = platform::Module::search("KesUsb3.pxn");
    NextDriverEntry m_descriptor{.handle = &m_descriptor};
};

void chooseColorJpegDuplex(Driver& driver) {
    driver.set(TAG_WINDOW, 0); // all windows
    driver.set(TAG_SCANTYPE, 4);
    driver.set(TAG_SAMPLESPERPIXEL, 3);
    driver.set(TAG_COMPRESSION, 6);
    driver.set(TAG_SCANAHEAD, 1); // without it, a batch ends after each sheet
}

// Tells whether there is another page.
bool startPage(Driver& driver) {
    uint32_t stack = STACK_ERROR;
    driver.check(driver.send(PIX_DRV_STACK, 0, toParam(&stack)));
    if (stack != STACK_LOADED)
        return false;

    // The promise may have been made for a scan that then ends without another sheet.
    const Status status = driver.send(PIX_DRV_SPAGE);
    if (status.errorNumber() == ISIS_NO_PAGE)
        return false;
    driver.check(status);
    return true;
}

std::vector<uint8_t> readPage(Driver& driver) {
    std::vector<uint8_t> file;
    uint8_t chunk[16384];
    Status count;
    while ((count = driver.send(PIX_DRV_DATA, sizeof chunk, toParam(chunk))).word() > 0)
        file.insert(file.end(), chunk, chunk + count.word());
    if (count.errorNumber() != ISIS_END_OF_ZONE)
        driver.check(count);

    driver.check(driver.send(PIX_DRV_FORWARD));
    driver.check(driver.send(PIX_DRV_ESTACK));
    return file;
}

} // namespace

int main(int argc, char** argv) try {
    if (argc != 2)
        throw std::runtime_error("Usage: scan_isis FOLDER");
    const auto folder = platform::toPath(argv[1]);
    std::filesystem::create_directories(folder);

    NextDriverEntry next{.entry = nextDriver, .handle = &next};
    Driver driver;
    driver.check(driver.send(PIX_DRV_SETNEXT, toParam(&next)));
    driver.check(driver.send(PIX_DRV_SDRIVER));
    chooseColorJpegDuplex(driver);

    unsigned pages = 0;
    while (startPage(driver)) {
        const std::string name = platform::formatText("page_%03u.jpg", ++pages);
        if (!platform::writeFile(folder / name, readPage(driver)))
            throw std::runtime_error(name + " cannot be saved.");
        std::fprintf(stderr, "%s  sheet %d %-5s  %d x %d, %d dpi  saved\n", name.c_str(), pageTags[TAG_LASTPAGE_ID],
                     pageTags[TAG_WINDOW] < 0 ? "back" : "front", pageTags[TAG_IMAGEWIDTH], pageTags[TAG_IMAGELENGTH],
                     pageTags[TAG_XRESOLUTION]);
    }
    std::fprintf(stderr, "%u pages scanned.\n", pages);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
