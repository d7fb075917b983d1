/*
 * Turns the images that the API delivers into one record for each sheet. ScannedImage takes over
 * the two raw buffers and works out the stream code, which DocRecord uses as the index of a slot.
 * The constructor copies what holds for the whole sheet from the first header, and add() then
 * files the images, the first one included. For the emulator the header is filled in before the
 * record is built, so both steps read the made-up values.
 */
#include "isis/bridge/scan/document.h"

#include "platform/text.h"
#include "profile/profile_data.h"

#include <cstdio>

namespace kestra::isis {
namespace {

using platform::boundedText;
using platform::copyText;

// The host's clock stands in when the scanner tells no time.
platform::LocalTime timeOf(const ImageProperties_t& header) {
    const std::string date(boundedText(header.date));
    const std::string clock(boundedText(header.time));
    // Both texts are needed: one empty field replaces the whole time, not just its own half.
    if (date.empty() || clock.empty())
        return platform::LocalTime::now();

    platform::LocalTime time;
    // The widths cut the digits apart without separators: "20240317" gives 2024, 3 and 17.
    std::sscanf(date.c_str(), "%4d%2d%2d", &time.year, &time.month, &time.day);
    std::sscanf(clock.c_str(), "%2d%2d%2d", &time.hour, &time.minute, &time.second);
    return time;
}

PrintedText printedText(const PrintedText_t& field) {
    return {field.printed, std::string(field.printed ? boundedText(field.text) : "")};
}

} // namespace

// The length of the file is known only from the header, so it is 0 when either pointer is null.
ScannedImage ScannedImage::adopt(ImageInfo_t* info, unsigned char* image) noexcept {
    return {platform::SharedBuffer::adopt(info, sizeof *info),
            platform::SharedBuffer::adopt(image, info && image ? info->imageproperties.size : 0)};
}

size_t ScannedImage::stream() const {
    const size_t number = properties().stream;
    const bool back = properties().side != KES_IP_SIDE_FRONT;
    // A back image numbered within its side is mapped to the back's code. Larger numbers pass
    // unchanged, so the caller must still compare the result with STREAM_COUNT.
    return back && number < STREAMS_PER_SIDE ? streamCode(BACK_SIDE, number) : number;
}

DocRecord::DocRecord(const ImageProperties_t& header)
    : seqId(header.seqId), fixedText(boundedText(header.fixedText)), time(timeOf(header)), patchCode(header.patchCode),
      doubleFeed(header.doubleFeed), inputTray(header.inputHopper), outputTray(header.outputHopper),
      barcode{header.barcodeType, std::string(boundedText(header.barcodeText))},
      barcode2D{header.barcode2DType, std::string(boundedText(header.barcode2DText))} {
    for (size_t counter = 0; counter < COUNTER_COUNT; ++counter)
        counters[counter] = header.counter[counter];
}

bool DocRecord::add(ScannedImage image) {
    const ImageProperties_t& header = image.properties();
    const size_t stream = image.stream();
    // Duplicates count too, since assembleImage compares this number, not the filled slots, with
    // the expected images.
    ++imagesReceived;
    hasBackSide |= sideOfStream(stream) == BACK_SIDE;

    // Every image tells what both imprinters have printed.
    for (const size_t side : SIDES)
        sides[side].endorser = printedText(header.imprinter[side]);
    SideRecord& side = sides[sideOfStream(stream)];
    side.stamp = printedText(header.stamp);
    side.colorType = header.colorType;
    side.integrity = header.integrity;
    side.integrityValues = {header.integrityValue[0], header.integrityValue[1]};

    ImageSlot& slot = slots[stream];
    // The file decides, not the status: a slot left at NoData can still be filled by a later
    // image.
    if (slot.file) {
        slot.status = SlotStatus::Duplicate;
        return false;
    }
    // The initializers run in order, so the status is taken before the file is moved away.
    // Replacing the whole slot also resets `page` and `transferred`.
    slot = {.status = image.file ? SlotStatus::Present : SlotStatus::NoData,
            .resolution = header.resolution,
            .pixelsPerLine = header.pixelsPerLine,
            .lines = header.lines,
            .bytesPerLine = header.bytesPerLine,
            .bitsPerPixel = header.bitsPerPixel,
            .compression = header.compression,
            .blankPageMark = header.deleteFlag[0],
            .colorDetectionMark = header.deleteFlag[1] != 0 || header.deleteFlag[2] != 0,
            .file = std::move(image.file)};
    return true;
}

void fillEmulatorHeader(ImageProperties_t& header, const ProfileData& profile) {
    copyText(header.fixedText, "FixedText");
    header.barcodeType = 1;
    copyText(header.barcodeText, "BarCode");
    header.barcode2DType = 1;
    copyText(header.barcode2DText, "BarCode2D");
    header.patchCode = 1;
    for (const size_t side : SIDES) {
        if (const ProfileAnnotationsSide& annotation = profile.annotations.sides[side]; annotation.isOnDefault) {
            header.imprinter[side].printed = side == FRONT_SIDE ? 1 : 2;
            copyText(header.imprinter[side].text, annotation.text);
        }
    }
    for (size_t counter = 0; counter < COUNTER_COUNT; ++counter)
        header.counter[counter] = profile.counter[counter].value;
    header.stamp.printed = 1;
    copyText(header.stamp.text, "Stamp");
    // In add() these two flags become a blankPageMark of 1 and a set colorDetectionMark.
    header.deleteFlag[0] = 1;
    header.deleteFlag[2] = 1;
}

} // namespace kestra::isis
