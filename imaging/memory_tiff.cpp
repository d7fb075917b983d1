/*
 * Lets libtiff read and write TIFF files in memory by giving it client procedures instead of a
 * file name. Each procedure gets the reader or writer as its handle and moves the position kept
 * there. Opening already calls them, so the other members must be initialised before the TIFF
 * handle. Closing may still write, so the handle must also go before the buffer.
 */
#include "imaging/memory_tiff.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

namespace kestra::imaging {
namespace {

// libtiff allocates by counts that the file states. No honest table of a scanned page comes near this.
constexpr tmsize_t MAX_TABLE_SIZE = 64 << 20;

constexpr toff_t FAILED_SEEK = static_cast<toff_t>(-1);

} // namespace

// The procedures through which libtiff reaches a file. Their handle is the address of the reader or writer.
struct TiffProcedures {
    static uint64_t sizeOf(const TiffReader& file) { return file.m_file.size(); }
    // The bytes written so far, not the capacity of the buffer.
    static uint64_t sizeOf(const TiffWriter& file) { return file.m_size; }

    // All or nothing.
    static tmsize_t read(thandle_t handle, void* destination, tmsize_t count) {
        auto& file = *static_cast<TiffReader*>(handle);
        if (count <= 0 || !fitsInside(file.m_position, count, file.m_file.size()))
            return 0;
        std::memcpy(destination, file.m_file.data() + file.m_position, count);
        file.m_position += count;
        return count;
    }

    static tmsize_t write(thandle_t handle, void* source, tmsize_t count) {
        auto& file = *static_cast<TiffWriter*>(handle);
        // Keeps the file within the signed 32-bit range. The failure is also remembered, so finish
        // reports it even if libtiff carries on.
        if (count < 0 || !fitsInside(file.m_position, count, std::numeric_limits<int32_t>::max()) ||
            !reserve(file, static_cast<size_t>(file.m_position + count))) {
            file.m_failed = true;
            return -1;
        }
        std::copy_n(static_cast<const uint8_t*>(source), count, file.m_buffer.data() + file.m_position);
        file.m_position += count;
        // libtiff goes back to patch earlier offsets, and such a write must not shorten the file.
        file.m_size = std::max(file.m_size, static_cast<size_t>(file.m_position));
        return count;
    }

    static bool reserve(TiffWriter& file, size_t size) try {
        if (size > file.m_buffer.size()) {
            // Half as much again keeps repeated small writes from copying each time: a request for
            // 1000 bytes allocates 1500.
            platform::SharedBuffer larger(size + size / 2);
            std::copy_n(file.m_buffer.data(), file.m_size, larger.data());
            file.m_buffer = std::move(larger);
        }
        return true;
    } catch (const std::bad_alloc&) {
        // The exception must not travel through libtiff's C code.
        return false;
    }

    static tmsize_t refuse(thandle_t, void*, tmsize_t) { return -1; }

    // A position beyond the end changes nothing until something is written there.
    template <class File>
    static toff_t seek(thandle_t handle, toff_t offset, int origin) {
        auto& file = *static_cast<File*>(handle);
        if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END)
            return FAILED_SEEK;
        // A negative offset arrives as a huge unsigned number, and the sum wraps to the right
        // place: from 100, an offset of -20 gives 80. A result before the start has its top bit
        // set and is refused below.
        const uint64_t position = offset + (origin == SEEK_SET   ? 0
                                            : origin == SEEK_CUR ? file.m_position
                                                                 : sizeOf(file));
        if (static_cast<int64_t>(position) < 0)
            return FAILED_SEEK;
        return file.m_position = position;
    }

    template <class File>
    static TIFF* open(File& file, const char* mode, TIFFReadWriteProc reader, TIFFReadWriteProc writer) {
        const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                       TIFFOpenOptionsFree);
        if (!options)
            return nullptr;
        // Returning 1 tells libtiff that the message is dealt with, so its global handlers stay
        // out of it.
        const auto handled = [](TIFF*, void*, const char*, const char*, va_list) { return 1; };
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), handled, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), handled, nullptr);
        if (std::is_same_v<File, TiffReader>)
            TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), MAX_TABLE_SIZE);

        // There is nothing to close, as the memory belongs to the reader or writer.
        const auto close = [](thandle_t) { return 0; };
        const auto size = [](thandle_t handle) -> toff_t { return sizeOf(*static_cast<File*>(handle)); };
        return TIFFClientOpenExt("memtiff", mode, &file, reader, writer, seek<File>, close, size, nullptr, nullptr,
                                 options.get());
    }
};

// Without "c", libtiff would present one large strip as many small ones.
TiffReader::TiffReader(Bytes file)
    : m_file(file), m_tiff(TiffProcedures::open(*this, "rc", TiffProcedures::read, TiffProcedures::refuse)) {}

std::optional<uint64_t> TiffReader::firstOf(uint32_t tag) const {
    // For the strip tags libtiff hands out a pointer to its own array, which is not to be freed.
    const uint64_t* values = nullptr;
    if (!m_tiff || !TIFFGetField(handle(), tag, &values) || !values)
        return std::nullopt;
    return values[0];
}

std::optional<Bytes> TiffReader::iccProfile() const {
    uint32_t size = 0;
    const uint8_t* data = nullptr;
    if (!m_tiff || !TIFFGetField(handle(), TIFFTAG_ICCPROFILE, &size, &data) || !data)
        return std::nullopt;
    return Bytes(data, size);
}

TiffWriter::TiffWriter(size_t expectedSize)
    : m_buffer(expectedSize), m_tiff(TiffProcedures::open(*this, "w", TiffProcedures::refuse, TiffProcedures::write)) {
    if (!m_tiff)
        throw std::bad_alloc();
}

platform::SharedBuffer TiffWriter::finish() {
    const bool flushed = TIFFFlush(handle());
    // Closing comes before the check and before m_size is read, because it can still write.
    // Afterwards handle() is null, so finish is the last call on a writer.
    m_tiff.reset();
    if (!flushed || m_failed)
        return {};
    // The buffer may be larger than the file, so it is handed on with the written size.
    return platform::SharedBuffer::adopt(m_buffer.release(), m_size);
}

} // namespace kestra::imaging
