/*
 * Formats text in two passes, one to measure and one to write, and parses and compares text
 * without regard to case.
 */
#include "platform/text.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace kestra::platform {

std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::string formatTextV(const char* format, va_list arguments) {
    // vsnprintf uses up the list it is given, so measuring works on a copy.
    va_list measured;
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);

    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    // The extra byte is the string's own terminator, which gets the NUL.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

int leadingInteger(const std::string& text) {
    // "3000000000" is clamped to 2147483647, and "abc" gives 0.
    return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    // Only A to Z are folded, whatever the locale; other bytes must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(left, right, {}, lower, lower);
}

} // namespace kestra::platform
