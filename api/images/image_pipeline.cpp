/*
 * Takes images from the transport, queues them and passes them to the application's callback.
 * enqueue has admit check the block and the file, asks conversionFor whether a converter is
 * needed, and pushes the entry into the FIFO. runConverter and runDelivery loop over that FIFO:
 * the one tries to replace an entry's file and then marks it ready, the other takes the head,
 * delivers it and removes it. The threads meet only through the FIFO's claims, and the scanner's
 * state is reported after each push and each removal.
 */
#include "api/images/image_pipeline.h"

#include "api/images/icc_conversion.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <cstddef>

namespace kestra::api {
namespace {

using platform::SharedBuffer;

// Up to the last field that the library itself reads.
constexpr uint32_t MIN_BLOCK_LENGTH = offsetof(ImageInfo_t, imageproperties.snip);
constexpr int32_t COLOR_BITS = 24;

// The transport hands on no block that ends before its properties begin.
uint32_t blockLength(const SharedBuffer& info) {
    // Only the bytes in front of the properties are offered to load, since the block may be
    // shorter than an ImageInfo_t.
    return load<uint32_t>({info.data(), offsetof(ImageInfo_t, imageproperties)}, offsetof(ImageInfo_t, length));
}

const char* sideName(const ImageProperties_t& image) {
    return image.side == KES_IP_SIDE_FRONT ? "Front" : "Rear ";
}

// Widened to the type that %lld in the log formats requires.
long long seqIdOf(const ImageProperties_t& image) {
    return static_cast<long long>(image.seqId);
}

const char* extensionOf(const ImageProperties_t& image) {
    switch (image.fileformat) {
    case KES_IP_FILEFORMAT_TIFF:
        return ".tif";
    case KES_IP_FILEFORMAT_BMP:
        return ".bmp";
    case KES_IP_FILEFORMAT_JPEG:
        return ".jpg";
    default:
        return ".img";
    }
}

bool isPlainTiff(const ImageProperties_t& image) {
    return image.fileformat == KES_IP_FILEFORMAT_TIFF && image.compression == KES_IP_COMPRESSION_NONE;
}

bool isJpeg(const ImageProperties_t& image) {
    return image.fileformat == KES_IP_FILEFORMAT_JPEG && image.compression == KES_IP_COMPRESSION_JPEG;
}

} // namespace

void ImagePipeline::receive(SharedBuffer info, SharedBuffer image) {
    // A page is never lost in silence: no driver may take its batch for complete.
    if (!enqueue(std::move(info), std::move(image)))
        m_callbacks.notify(CTYPE_ERROR, ERR_DO_WRONG_KESLEN);
}

bool ImagePipeline::enqueue(SharedBuffer info, SharedBuffer image) try {
    auto entry = admit(std::move(info), std::move(image));
    if (!entry)
        return false;
    entry->conversion = conversionFor(*entry);
    // Logged before the push, which moves the entry away and lets the delivery thread take it at
    // once.
    if (!entry->conversion)
        logImage(2, "Rdy", entry->properties(), !entry->image);

    m_status.imageArrived();
    m_fifo.push(std::move(*entry));
    m_status.ReportScannerState();
    // Comes after the push, so that the image has already been queued when the mark is read.
    m_replies.push(ReplyQueue::ImageMark{});
    return true;
} catch (const std::bad_alloc&) {
    m_log(1, "Image dropped, there is no memory for it\n");
    return false;
}

// Applications read a whole ImageInfo_t and as many image bytes as it states, so both must be there.
std::optional<ImageFifoEntry> ImagePipeline::admit(SharedBuffer info, SharedBuffer image) const {
    // A missing block counts as length 0 and so is dropped in the same way as one that is too
    // short.
    const uint32_t length = info ? blockLength(info) : 0;
    if (length < MIN_BLOCK_LENGTH) {
        m_log(1, "Image dropped, its information block has only %u bytes\n", length);
        return std::nullopt;
    }
    // A short block moves into a buffer of full size, so that reading any field of ImageInfo_t
    // stays within it. The length word is copied unchanged, which lets dump write just the bytes
    // that arrived.
    if (length < sizeof(ImageInfo_t)) {
        SharedBuffer whole(sizeof(ImageInfo_t));
        std::copy_n(info.data(), length, whole.data());
        info = std::move(whole);
    }

    ImageFifoEntry entry{std::move(info)};
    const ImageProperties_t& properties = entry.properties();
    logImage(1, "In ", properties);
    // As it arrived, so that an image that is dropped below can still be looked at.
    if (!m_dumpFolder.empty())
        dump(entry.info, image);
    // With no file, or a stated size of 0, the entry carries its block alone and is logged as
    // "ImageInfo only".
    if (image.size() == 0 || properties.size == 0)
        return entry;
    if (properties.size > image.size()) {
        m_log(1, "Image (SeqID %10lld) dropped, only %zu of its %u bytes arrived\n", seqIdOf(properties), image.size(),
              properties.size);
        return std::nullopt;
    }
    // The memory is kept and only its size is set to the stated one: if 5000 bytes arrived and
    // 4800 are stated, the entry has 4800.
    entry.image = SharedBuffer::adopt(image.release(), properties.size);
    return entry;
}

void ImagePipeline::dump(const SharedBuffer& info, const SharedBuffer& file) const {
    const ImageProperties_t& image = info.as<ImageInfo_t>()->imageproperties;
    m_log(1, "Write header and image files to disk (seqID=%u)\n", static_cast<uint32_t>(image.seqId));
    const std::string name =
        platform::formatText("DO_%s_%05llu_%u_%u", platform::LocalTime::now().fileStamp().c_str(),
                             static_cast<unsigned long long>(image.seqId), image.side, image.stream);
    platform::writeFile(m_dumpFolder / (name + ".iih"), Bytes(info.data(), blockLength(info)));
    platform::writeFile(m_dumpFolder / (name + extensionOf(image)), file.bytes());
}

std::optional<ColorConversion> ImagePipeline::conversionFor(const ImageFifoEntry& entry) const {
    const ImageProperties_t& image = entry.properties();
    // A 24-bit JPEG qualifies too. If its side has a conversion, it takes its turn at a converter
    // and ends in the failure message of convert.
    if (!entry.image || image.bitsPerPixel != COLOR_BITS || !(isPlainTiff(image) || isJpeg(image)))
        return std::nullopt;
    return m_profiles.colorConversion(image.side);
}

void ImagePipeline::runConverter(const platform::StopToken& stop) {
    while (ImageFifoEntry* entry = m_fifo.claimConversion(stop)) {
        convert(*entry);
        // Has to precede markReady, after which the delivery thread may move the buffers out and
        // remove the entry.
        logImage(2, "RDY", entry->properties());
        m_fifo.markReady(*entry);
    }
}

// An image that cannot be converted, as no JPEG can, is delivered as it came.
void ImagePipeline::convert(ImageFifoEntry& entry) const {
    ImageProperties_t& image = entry.properties();
    const char* format = isJpeg(image) ? "JPG" : "TIF";
    logImage(3, format, image);

    SharedBuffer converted;
    if (isPlainTiff(image))
        converted = ConvertImageIcc(entry.image.bytes(), {image.pixelsPerLine, image.lines, image.bytesPerLine},
                                    *entry.conversion);
    if (!converted) {
        m_log(1, "%s Image %s (Stream %d): SeqID %10lld failed to process ICC profile\n", sideName(image), format,
              static_cast<int>(image.stream), seqIdOf(image));
        return;
    }
    // The properties lie in entry.info, so this updates the block that the application will read
    // along with the new file. The reference stays valid because only entry.image is replaced.
    image.size = static_cast<uint32_t>(converted.size());
    entry.image = std::move(converted);
}

void ImagePipeline::runDelivery(const platform::StopToken& stop) {
    while (ImageFifoEntry* entry = m_fifo.awaitHead(stop)) {
        deliver(*entry);
        // Removed only when deliver has returned, so flow control counts the image until then. A
        // discarded image is removed in the same way.
        m_fifo.removeHead();
        m_status.ReportScannerState();
    }
}

void ImagePipeline::deliver(ImageFifoEntry& entry) {
    // Read once and passed on, so that the check and the delivery use the same callback.
    const ImageCallback_t callback = m_callbacks.activeImage();
    if (!callback) {
        m_log(1, "Image (SeqID %10lld) discarded, no Image Callback!\n", seqIdOf(entry.properties()));
        return;
    }
    logImage(1, "Out", entry.properties(), !entry.image);
    // Both buffers leave the entry here. The log line above reads the properties from entry.info
    // and so must come first.
    m_callbacks.deliver(callback, std::move(entry.info), std::move(entry.image));
}

void ImagePipeline::logImage(uint32_t level, const char* step, const ImageProperties_t& image, bool infoOnly) const {
    m_log(level, "%s Image %s (Stream %d): SeqID %10lld, %4d x %4d @ %3d dpi, %2d bpp, %9d bytes%s\n", sideName(image),
          step, static_cast<int>(image.stream), seqIdOf(image), image.pixelsPerLine, image.lines, image.resolution,
          image.bitsPerPixel, static_cast<int>(image.size), infoOnly ? " (ImageInfo only)" : "");
}

} // namespace kestra::api
