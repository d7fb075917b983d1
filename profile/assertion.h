// How a malformed text is reported. The wording reaches the logs, where support staff search for it.
#pragma once

#include <string_view>

namespace kestra {

// Throws a std::runtime_error that reads: assertion "<check>" failed
[[noreturn]] void failAssertion(std::string_view check);

inline void assertThat(bool holds, std::string_view check) {
    if (!holds)
        failAssertion(check);
}

} // namespace kestra
