// Numbers, quoted strings and tokens, as profile texts and scanner commands hold them. No locale has a say.
// Malformed input fails an assertion (profile/assertion.h) and leaves the arguments as they were.
#pragma once

#include <string>
#include <string_view>

namespace kestra {

std::string toString(int value);

// A decimal number with an optional sign, and nothing but white space around it.
int parseInt(std::string_view text);

// Puts quotes around a text, and a backslash before each quote and backslash in it.
std::string quote(std::string_view text);
std::string unquote(std::string_view quoted);

// The line up to its first delimiter that is neither quoted nor escaped. Quotes and backslashes stay in the token.
std::string_view firstToken(std::string_view line, std::string_view delimiters);

// Cuts the first token off the line. The rest begins with the delimiter, unless it is trimmed of them at both ends.
std::string splitToken(std::string& line, std::string_view delimiters, bool trimRest);

// Cuts the first word off the line and trims the rest.
std::string splitWords(std::string& line);

std::string trim(std::string_view text, std::string_view characters);

} // namespace kestra
