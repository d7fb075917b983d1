#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestra::twain {

// Cuts the text, as far as its first NUL, at each of the delimiter characters. Empty pieces are kept, so there is
// always at least one piece.
std::vector<std::string> splitText(std::string_view text, std::string_view delimiters);

} // namespace kestra::twain
