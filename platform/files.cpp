/*
 * Reads and writes whole files as raw bytes, with a text layer on top that converts line ends.
 * Replacing goes through a draft beside the target that is renamed over it, so a write that fails
 * midway leaves the old content in place.
 */
#include "platform/files.h"

#include <array>
#include <fstream>

namespace kestra::platform {

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::string bytes;
    std::array<char, 16384> chunk;
    while (stream) {
        stream.read(chunk.data(), chunk.size());
        bytes.append(chunk.data(), static_cast<size_t>(stream.gcount()));
    }
    // An empty file still reaches eof and gives an empty string. One that did not open never
    // enters the loop, has no eof and gives nothing.
    if (stream.bad() || !stream.eof())
        return std::nullopt;
    return bytes;
}

bool writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    return writeFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a failure that shows only then still reaches good().
    stream.close();
    return stream.good();
}

bool replaceFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ignored;
    // A rename can replace a file that itself refuses writing, so this is asked first.
    if (std::filesystem::exists(file, ignored) && !isReadWrite(file))
        return false;

    auto draft = file;
    draft += ".new";
    if (writeFile(draft, bytes) && renameFile(draft, file))
        return true;
    std::filesystem::remove(draft, ignored);
    return false;
}

std::optional<std::string> readTextFile(const std::filesystem::path& file) {
    const auto bytes = readFile(file);
    if (!bytes)
        return std::nullopt;
    std::string text;
    for (size_t at = 0; at < bytes->size(); ++at) {
        // Drops a carriage return only directly before a line feed: "a\r\nb\rc" becomes "a\nb\rc".
        if (bytes->compare(at, 2, "\r\n") != 0)
            text += (*bytes)[at];
    }
    return text;
}

bool replaceTextFile(const std::filesystem::path& file, std::string_view text) {
    std::string bytes;
    for (const char character : text) {
        if (character == '\n')
            bytes += '\r';
        bytes += character;
    }
    return replaceFile(file, bytes);
}

} // namespace kestra::platform
