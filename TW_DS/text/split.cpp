/*
 * Grows the last piece character by character and opens a new one at each delimiter, so "/a" gives
 * "" and "a".
 */
#include "TW_DS/text/split.h"

#include "platform/text.h"

namespace kestra::twain {

std::vector<std::string> splitText(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> pieces(1);
    for (const char character : platform::boundedText(text)) {
        if (delimiters.find(character) != std::string_view::npos)
            pieces.emplace_back();
        else
            pieces.back() += character;
    }
    return pieces;
}

} // namespace kestra::twain
