#include "isis/shell/configure_dialog.h"

namespace kestra::isis {

std::optional<int32_t> askForPageSize(const DriverInitBlock&, void*, int32_t) {
    return std::nullopt;
}

} // namespace kestra::isis
