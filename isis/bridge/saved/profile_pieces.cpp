/*
 * Saves a long text under numbered keys and puts it together again. The total size is stored
 * beside the pieces, and a restore accepts the text only if its length matches. Removing that size
 * is therefore enough to make old pieces unusable.
 */
#include "isis/bridge/saved/profile_pieces.h"

namespace kestra::isis {
namespace {

constexpr const char* SIZE_KEY = "PROFILE_Size";
// Written behind the last piece, so that reading stops before pieces left over from a longer,
// earlier save.
constexpr const char* END_MARK = "###";
constexpr size_t MAX_VALUE_LENGTH = 250;

// A piece that is longer than these ends behind the next record, behind the next field, and at once.
constexpr size_t RECORD_CUT = 80;
constexpr size_t FIELD_CUT = 100;
constexpr size_t FORCED_CUT = 120;

std::string pieceKey(size_t number) {
    return platform::formatText("PROFILE_%03zu", number);
}

// A piece is cut at the first length that passes the limit for its ending: from 81 characters
// behind "),", from 101 behind another comma, and at 121 anywhere. That stays well below
// MAX_VALUE_LENGTH.
bool isComplete(std::string_view piece) {
    return piece.size() > (piece.ends_with("),") ? RECORD_CUT : piece.ends_with(',') ? FIELD_CUT : FORCED_CUT);
}

} // namespace

std::vector<std::string_view> splitProfileText(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        size_t length = 1;
        while (length < text.size() && !isComplete(text.substr(0, length)))
            ++length;
        pieces.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return pieces;
}

bool writeProfilePieces(const SettingsStorage& storage, std::string_view text) {
    // The size goes first, so a save that breaks off later usually leaves pieces that do not add
    // up to it.
    if (!storage.WriteValue(SIZE_KEY, std::to_string(text.size())))
        return false;
    size_t number = 0;
    for (const std::string_view piece : splitProfileText(text)) {
        if (!storage.WriteValue(pieceKey(number++), std::string(piece)))
            return false;
    }
    return storage.WriteValue(pieceKey(number), END_MARK);
}

bool forgetProfilePieces(const SettingsStorage& storage) {
    return storage.forgetNumber(SIZE_KEY);
}

std::optional<std::string> ReadProfilePieces(const SettingsStorage& storage, const BridgeLog& log) {
    const int size = platform::leadingInteger(storage.ReadString(SIZE_KEY, MAX_VALUE_LENGTH));
    if (size <= 0)
        return std::nullopt;

    std::string text;
    for (size_t number = 0;; ++number) {
        const std::string piece = storage.ReadString(pieceKey(number), MAX_VALUE_LENGTH);
        // A missing piece ends the text just as the mark does; the size check below then tells a
        // complete text from a cut one.
        if (piece.empty() || piece == END_MARK || text.size() + piece.size() > KES_TEXT_SIZE)
            break;
        text += piece;
    }
    if (std::ssize(text) == size)
        return text;
    log(" Restore Parameter failed! Wrong Size expected %d got %zu ", size, text.size());
    return std::nullopt;
}

} // namespace kestra::isis
