// What the scanner says about itself.
#pragma once

#include <string>

namespace kestra::simulator {

constexpr const char* USER_NAME = "operator";

std::string versionText(int schema);
std::string versionConfigText();
std::string serviceParamText();

} // namespace kestra::simulator
