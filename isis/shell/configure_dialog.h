#pragma once

#include "isis/common/driver_init_block.h"

#include <optional>

namespace kestra::isis {

// Offers the block's page sizes in a modal dialog, in the block's language, with `current` selected. Returns the one
// that the user has picked and confirmed. Natively there are no windows, and nothing is picked.
std::optional<int32_t> askForPageSize(const DriverInitBlock& block, void* ownerWindow, int32_t current);

} // namespace kestra::isis
