// Base64 (RFC 4648), in the chunks that file transfers use.
#pragma once

#include <iosfwd>

namespace kestra {

constexpr int BASE64_CHUNK_SIZE = 4095;
constexpr int BASE64_PAD_VALUE = -1;

// Encodes the next BASE64_CHUNK_SIZE bytes at most. Returns how many it took, with a short last group counted as three.
int base64Encode(std::istream& input, std::ostream& output);

// Decodes up to the end of the input or a line feed, which stays unread. Returns the number of bytes written.
// A malformed group fails an assertion (profile/assertion.h).
int base64Decode(std::istream& input, std::ostream& output);

// The character for the low six bits of a value.
char base64Digit(int value);

// The value of a character, or BASE64_PAD_VALUE for the equals sign.
int base64Value(char digit);

} // namespace kestra
