// A document is one sheet with all its images. The images stay in the buffers in which the API delivered them.
#pragma once

#include "isis/bridge/streams.h"
#include "platform/clock.h"
#include "platform/shared_buffer.h"
#include "profile/records/counter.h"
#include "protocol/bytes.h"

#include <array>
#include <optional>
#include <string>

namespace kestra {
struct ProfileData;
}

namespace kestra::isis {

// What the API's image callback is given.
struct ScannedImage {
    platform::SharedBuffer header;
    platform::SharedBuffer file; // none for a page that the scanner has deleted

    static ScannedImage adopt(ImageInfo_t* info, unsigned char* image) noexcept;

    ImageProperties_t& properties() const { return header.as<ImageInfo_t>()->imageproperties; }

    // The stream code. A header that names no stream gives STREAM_COUNT or more.
    size_t stream() const;
};

enum class SlotStatus { Empty, Present, NoData, Duplicate };

struct ImageSlot {
    SlotStatus status = SlotStatus::Empty;
    int32_t resolution = 0;
    int32_t pixelsPerLine = 0;
    int32_t lines = 0; // as in the header: negative for a top-down BMP
    int32_t bytesPerLine = 0;
    int32_t bitsPerPixel = 0;
    int32_t compression = 0;
    int32_t blankPageMark = 0;
    bool colorDetectionMark = false;
    platform::SharedBuffer file;

    // The part of `file` that the host gets, once it has been prepared, and how much of it the host has read.
    std::optional<Bytes> page;
    size_t transferred = 0;
};

struct PrintedText {
    int32_t mode = 0; // 0 when nothing was printed
    std::string text;
};

struct SideRecord {
    PrintedText endorser;
    PrintedText stamp;
    int32_t colorType = 0;
    int32_t integrity = 0;
    std::array<int32_t, 2> integrityValues{};
};

struct Barcode {
    int32_t type = 0; // the scanner's number, and 0 for none
    std::string text;
};

struct DocRecord {
    // Takes from the sheet's first image what holds for all of them.
    explicit DocRecord(const ImageProperties_t& header);

    // Puts an image with a valid stream into its slot. Tells whether that was free; otherwise the first image stays.
    bool add(ScannedImage image);

    uint64_t seqId;
    int imagesReceived = 0;
    bool hasBackSide = false;
    std::array<int64_t, COUNTER_COUNT> counters{};
    std::string fixedText;
    platform::LocalTime time;
    int32_t patchCode;
    int32_t doubleFeed;
    int32_t inputTray;
    int32_t outputTray;
    Barcode barcode;
    Barcode barcode2D;
    std::array<SideRecord, SIDE_COUNT> sides;
    std::array<ImageSlot, STREAM_COUNT> slots; // by stream code
};

// The emulator reads no codes and prints nothing. This makes a header look as if it did, so that hosts can be tried
// out.
void fillEmulatorHeader(ImageProperties_t& header, const ProfileData& profile);

} // namespace kestra::isis
