// Settings as one text, which is either a whole profile or the name of a stored one. That is how the settings interface
// hands them over, how they are kept from one session to the next, and what an application gets as custom data.
#pragma once

#include "TW_DS/CapabilityDef/capability_table.h"

#include <optional>
#include <string>

namespace kestra::twain {

// A profile begins with its schema number. So may a name, but then it is in the list of profiles. For any thread.
bool isProfileText(const std::string& settings, const CapabilityTable& capabilities);

std::optional<std::string> readLastProfile();
void writeLastProfile(const std::string& settings);

} // namespace kestra::twain
