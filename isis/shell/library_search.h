#pragma once

#include "isis/shell/driver_log.h"
#include "isis/shell/driver_paths.h"
#include "platform/module.h"

#include <string>

namespace kestra::isis {

// Whether it is worth a line in the log when a library is nowhere to be found.
enum class Need { Optional, Required };

// Loads a library from the first of the driver's folders that has a loadable one, or else through the system's search.
// The log shows each file that was tried, with its version.
platform::Module LoadLibrarySearch(const DriverPaths& paths, DriverLog& log, const std::string& name, Need need);

} // namespace kestra::isis
