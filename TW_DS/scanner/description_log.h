#pragma once

#include "profile/scanner_description.h"

namespace kestra::twain {

// Writes down which scanner this is, what is fitted and which firmware it runs, for those who read the log later.
void logScannerDescription(const VersionConfig& version, const ServiceParamData& service);

} // namespace kestra::twain
