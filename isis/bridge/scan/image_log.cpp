/*
 * Writes the header of an arriving image to the log, in as much detail as its Arrival calls for. A
 * new sheet gets the lines for the sheet, the side and the image, a new side the last two, and a
 * further image of the same side only the last. DocumentFlow::take calls it before the stream is
 * checked and before the image is queued, so dropped images are logged too, with the values as the
 * API delivered them.
 */
#include "isis/bridge/scan/image_log.h"

#include "isis/bridge/bridge_log.h"
#include "isis/bridge/scan/document.h"

#include <cinttypes>

namespace kestra::isis {
namespace {

std::string textOf(std::span<const char> field) {
    // The copy ends in a null character, which "%s" needs and a completely filled field may lack.
    // It lives until the log call that uses it has returned.
    return std::string(platform::boundedText(field));
}

} // namespace

void logImage(const BridgeLog& log, const ScannedImage& image, Arrival arrival) {
    // Saves the formatting of the label and all the text copies when nothing would be written.
    if (!log.enabled())
        return;

    const ImageProperties_t& header = image.properties();
    // Shows the header's own side and stream numbers, not the code that ScannedImage::stream()
    // makes of them.
    const std::string label =
        platform::formatText("[KesICB] Img[%" PRId64 "][%d,%d]", header.seqId, header.side, header.stream);

    if (arrival == Arrival::NewSheet) {
        log("%s Date '%s' Time '%s' Count[%" PRId64 ",%" PRId64 ",%" PRId64 ",%" PRId64 "] ScanRes %d In %d Out %d ",
            label.c_str(), textOf(header.date).c_str(), textOf(header.time).c_str(), header.counter[0],
            header.counter[1], header.counter[2], header.counter[3], header.scanResolution, header.inputHopper,
            header.outputHopper);
        log("%s Bar %d '%s' Bar2D %d '%s'Pat %d DF %d FSwitch %d Integrity %d [%02x,%02x] ", label.c_str(),
            header.barcodeType, textOf(header.barcodeText).c_str(), header.barcode2DType,
            textOf(header.barcode2DText).c_str(), header.patchCode, header.doubleFeed, header.footSwitch,
            header.integrity, header.integrityValue[0], header.integrityValue[1]);
        log("%s EndoFront %d '%s' EndoBack %d '%s' Fixed '%s'", label.c_str(), header.imprinter[FRONT_SIDE].printed,
            textOf(header.imprinter[FRONT_SIDE].text).c_str(), header.imprinter[BACK_SIDE].printed,
            textOf(header.imprinter[BACK_SIDE].text).c_str(), textOf(header.fixedText).c_str());
    }
    if (arrival != Arrival::SameSide) {
        log("%s AutoRot %d ColType %d Blank %d Stamp %d '%s'", label.c_str(), header.autoRotation, header.colorType,
            header.deleteFlag[0], header.stamp.printed, textOf(header.stamp.text).c_str());
    }
    log("%s Res %d Lines %d PpL %d BpL %d BpP %d Size %d FF %d Comp %d Snip %d Del[%d,%d,%d] %s", label.c_str(),
        header.resolution, header.lines, header.pixelsPerLine, header.bytesPerLine, header.bitsPerPixel, header.size,
        header.fileformat, header.compression, header.snip, header.deleteFlag[0], header.deleteFlag[1],
        header.deleteFlag[2], image.file ? "" : " No Image");
}

} // namespace kestra::isis
