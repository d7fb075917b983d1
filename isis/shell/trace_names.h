// The names under which the log shows the numbers of the ISIS interface.
#pragma once

#include "isis/common/isis.h"

#include <string>

namespace kestra::isis {

// Empty for the frequent queries that `filter`, the setting FilterMSG, keeps out of the log.
std::string MessageName(uint32_t message, int32_t filter);

std::string TagName(Tag tag);

// What follows a tag's name for the high half of a tag argument.
std::string QualifierText(Param argument);

std::string TypeName(uint16_t type);

} // namespace kestra::isis
