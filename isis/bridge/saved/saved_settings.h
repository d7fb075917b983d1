#pragma once

#include "isis/bridge/monitor.h"
#include "isis/bridge/tags/parameters.h"

namespace kestra::isis {

// Answers PIX_TAG_SAVE_FILE, PIX_TAG_RESTORE_FILE and their two FILEEX forms with a status. What is saved is the
// profile, or only the name of a setup stored in the scanner, and the tags that a profile has no place for.
//
// Call it without the lock, which it takes between its calls of the host.
Status saveOrRestoreSettings(const Context& context, Monitor<Parameters>& parameters, uint16_t message, Param p1,
                             Param p2);

} // namespace kestra::isis
