// TIFF files that lie in memory, for libtiff. Each belongs to one thread, and any number may be open at once. libtiff's
// complaints about them are silenced: a failure shows in the results.
#pragma once

#include "platform/shared_buffer.h"
#include "protocol/bytes.h"

#include <tiffio.h>

#include <memory>
#include <optional>

namespace kestra::imaging {

struct CloseTiff {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Reads a file that stays its owner's and must outlive the reader. The file is never changed.
class TiffReader {
public:
    explicit TiffReader(Bytes file);
    TiffReader(const TiffReader&) = delete;
    TiffReader& operator=(const TiffReader&) = delete;

    // Whether libtiff could open the file. If not, the functions below give nothing.
    explicit operator bool() const { return m_tiff != nullptr; }
    TIFF* handle() const { return m_tiff.get(); }

    // As the file states them: the strip need not lie inside the file.
    std::optional<uint64_t> firstStripOffset() const { return firstOf(TIFFTAG_STRIPOFFSETS); }
    std::optional<uint64_t> firstStripByteCount() const { return firstOf(TIFFTAG_STRIPBYTECOUNTS); }

    // The embedded colour profile, valid as long as the reader.
    std::optional<Bytes> iccProfile() const;

private:
    friend struct TiffProcedures;

    std::optional<uint64_t> firstOf(uint32_t tag) const;

    Bytes m_file;
    uint64_t m_position = 0;
    std::unique_ptr<TIFF, CloseTiff> m_tiff;
};

// Writes a new file into memory that can cross a library boundary.
class TiffWriter {
public:
    // A file of up to `expectedSize` bytes is never moved while it is written. Throws std::bad_alloc.
    explicit TiffWriter(size_t expectedSize);
    TiffWriter(const TiffWriter&) = delete;
    TiffWriter& operator=(const TiffWriter&) = delete;

    TIFF* handle() const { return m_tiff.get(); }

    // Writes the directory and gives up the file, or an empty buffer when any part of it could not be written.
    platform::SharedBuffer finish();

private:
    friend struct TiffProcedures;

    platform::SharedBuffer m_buffer;
    size_t m_size = 0;
    uint64_t m_position = 0;
    bool m_failed = false;
    std::unique_ptr<TIFF, CloseTiff> m_tiff;
};

} // namespace kestra::imaging
