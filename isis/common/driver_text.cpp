/*
 * Cuts and joins texts without touching the file system. folderOf makes the one split of a path,
 * just behind its last separator or else behind the drive; fileNameOf and hasDriveAndFolder
 * measure its result, so folder and file name together always give the path again. The path
 * functions return views into the caller's text, which must outlive them.
 */
#include "isis/common/driver_text.h"

#include <cctype>

namespace kestra::isis {
namespace {

constexpr size_t MAX_TOKEN_LENGTH = 255;

size_t driveLength(std::string_view path) {
    return path.find(':') == 1 ? 2 : 0;
}

} // namespace

std::string joinWords(std::string_view text) {
    std::string joined;
    bool afterBlank = false;
    for (const char c : text) {
        // The "_" waits for the next character, so trailing blanks leave nothing: "a  b " gives
        // "a_b". Leading blanks do leave one: " a" gives "_a".
        if (c != ' ')
            joined.append(afterBlank ? "_" : "").push_back(c);
        afterBlank = c == ' ';
    }
    return joined;
}

std::string ScannerIdToken(std::string_view text) {
    std::string token = joinWords(text).substr(0, MAX_TOKEN_LENGTH);
    for (char& c : token)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return token;
}

bool hasDriveAndFolder(std::string_view path) {
    // For "C:isis.log" the folder is just "C:", 2 characters and no more than the drive, so the
    // answer is false.
    return driveLength(path) > 0 && folderOf(path).size() > driveLength(path);
}

std::string_view fileNameOf(std::string_view path) {
    return path.substr(folderOf(path).size());
}

std::string_view folderOf(std::string_view path) {
    const size_t separator = path.find_last_of("\\/");
    return path.substr(0, separator != path.npos ? separator + 1 : driveLength(path));
}

} // namespace kestra::isis
