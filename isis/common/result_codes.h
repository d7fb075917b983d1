// The result codes inside the driver, which are the API's and the bridge's own: their names, and their ISIS errors.
#pragma once

#include "isis/common/isis.h"

#include <cstdint>

namespace kestra::isis {

constexpr uint32_t DRV_ERROR_NOMEM = 2000;
constexpr uint32_t DRV_ERROR_TIMEOUT = 2001;
constexpr uint32_t DRV_ERROR_BUFFEROVERRUN = 2002; // images had to be dropped
constexpr uint32_t DRV_ERROR_BUSY = 2003;
constexpr uint32_t DRV_ERROR_NOSCANNER = 2004; // the API library is not loaded, or not connected
constexpr uint32_t DRV_ERROR_KESAPI = 2005;    // the API library cannot be loaded
constexpr uint32_t DRV_ERROR_KESAPI_FUNC_MISS = 2006;
constexpr uint32_t DRV_ERROR_NO_PAPER = 2007;
constexpr uint32_t DRV_ERROR_NO_FC = 2008; // no front colour image; then grey and bitonal, and the same for the back
constexpr uint32_t DRV_ERROR_NO_FG = 2009;
constexpr uint32_t DRV_ERROR_NO_FB = 2010;
constexpr uint32_t DRV_ERROR_NO_BC = 2011;
constexpr uint32_t DRV_ERROR_NO_BG = 2012;
constexpr uint32_t DRV_ERROR_NO_BB = 2013;
constexpr uint32_t DRV_ERROR_M_TIMEOUT = 2014; // the operator did not start the scanner in time
constexpr uint32_t DRV_ERROR_WRONG_VERSION = 2015;

// For the log: the name of a result code, of a KES_STATE_ and of a CTYPE_.
const char* ResultName(uint32_t code);
const char* StateName(uint32_t state);
const char* ControlTypeName(uint32_t type);

// The positive ISIS error number of a result code, and 0 for success.
int MapErrorToIsis(uint32_t code);

// The one way from a result code to what the host is answered: its ISIS error, or 0 for success.
Status statusOf(uint32_t code);

} // namespace kestra::isis
