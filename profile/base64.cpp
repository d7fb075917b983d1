#include "profile/base64.h"

#include "profile/assertion.h"

#include <algorithm>
#include <array>
#include <istream>
#include <ostream>
#include <string>

namespace kestra {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char PAD = '=';

// A group is 24 bits, seen as three bytes or as four digits.
constexpr int GROUP_BYTES = 3;
constexpr int GROUP_DIGITS = 4;
constexpr int BYTE_BITS = 8;
constexpr int DIGIT_BITS = 6;

std::string readGroup(std::istream& input) {
    std::string group;
    char digit = 0;
    while (group.size() < GROUP_DIGITS && input.peek() != '\n' && input.get(digit))
        group += digit;
    return group;
}

int decodeGroup(std::string_view group, std::ostream& output) {
    assertThat(group.size() == GROUP_DIGITS, "strlen(buf) == 4");
    std::array<int, GROUP_DIGITS> values{};
    std::ranges::transform(group, values.begin(), base64Value);
    assertThat(values[0] != BASE64_PAD_VALUE, "c1 != -1");
    assertThat(values[1] != BASE64_PAD_VALUE, "c2 != -1");

    int bits = 0;
    for (const int value : values)
        bits = bits << DIGIT_BITS | std::max(value, 0);
    const int size = GROUP_BYTES - (values[2] == BASE64_PAD_VALUE) - (values[3] == BASE64_PAD_VALUE);
    for (int index = 0; index < size; ++index)
        output.put(static_cast<char>(bits >> (GROUP_BYTES - 1 - index) * BYTE_BITS));
    return size;
}

} // namespace

int base64Encode(std::istream& input, std::ostream& output) {
    int taken = 0;
    for (; taken < BASE64_CHUNK_SIZE; taken += GROUP_BYTES) {
        std::array<char, GROUP_BYTES> bytes{};
        const std::streamsize size = input.read(bytes.data(), GROUP_BYTES).gcount();
        if (size == 0)
            break;

        int bits = 0;
        for (const char byte : bytes)
            bits = bits << BYTE_BITS | static_cast<unsigned char>(byte);
        for (int index = 0; index < GROUP_DIGITS; ++index)
            output.put(index <= size ? base64Digit(bits >> (GROUP_DIGITS - 1 - index) * DIGIT_BITS) : PAD);
    }
    return taken;
}

int base64Decode(std::istream& input, std::ostream& output) {
    int written = 0;
    for (std::string group = readGroup(input); !group.empty(); group = readGroup(input))
        written += decodeGroup(group, output);
    return written;
}

char base64Digit(int value) {
    return ALPHABET[static_cast<size_t>(value) % ALPHABET.size()];
}

int base64Value(char digit) {
    if (const size_t value = ALPHABET.find(digit); value != std::string_view::npos)
        return static_cast<int>(value);
    assertThat(digit == PAD, "c == '='");
    return BASE64_PAD_VALUE;
}

} // namespace kestra
