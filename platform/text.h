// Texts in C's forms: printf formats and fixed-size fields.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <span>
#include <string>
#include <string_view>

// Has the compiler check a printf format. The positions count from 1, and `this` is one of them.
#ifdef _WIN32
#define KESTRA_PRINTF(formatAt, argumentsAt) [[gnu::format(gnu_printf, formatAt, argumentsAt)]]
#else
#define KESTRA_PRINTF(formatAt, argumentsAt) [[gnu::format(printf, formatAt, argumentsAt)]]
#endif

namespace kestra::platform {

KESTRA_PRINTF(1, 2) std::string formatText(const char* format, ...);
KESTRA_PRINTF(1, 0) std::string formatTextV(const char* format, va_list arguments);

// The text in a fixed-size field, which need not be terminated.
inline std::string_view boundedText(std::span<const char> field) {
    return {field.begin(), std::ranges::find(field, '\0')};
}

// Fills a fixed-size field with as much of the text as fits before a NUL.
inline void copyText(std::span<char> field, std::string_view text) {
    if (!field.empty())
        field[text.copy(field.data(), field.size() - 1)] = '\0';
}

// The decimal number that a text begins with, after blanks and one sign, or else 0. It stops at the ends of int.
int leadingInteger(const std::string& text);

// Equality as Windows has it for INI keys and environment variables.
bool equalsIgnoringCase(std::string_view left, std::string_view right);

} // namespace kestra::platform
