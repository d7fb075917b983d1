#include "profile/assertion.h"

#include <stdexcept>
#include <string>

namespace kestra {

void failAssertion(std::string_view check) {
    throw std::runtime_error(std::string("assertion \"").append(check).append("\" failed"));
}

} // namespace kestra
