#pragma once

#include "TW_DS/twain/twain.h"

namespace kestra::twain {

// The outcome of a triplet: DS_Entry returns `code`, and DAT_STATUS then reports `condition`.
struct TwainResult {
    TW_UINT16 code = TWRC_SUCCESS;
    TW_UINT16 condition = TWCC_SUCCESS;

    bool operator==(const TwainResult&) const = default;

    // TWRC_CHECKSTATUS, TWRC_XFERDONE and their like are no failures.
    constexpr bool failed() const { return code == TWRC_FAILURE; }
};

constexpr TwainResult success() {
    return {};
}

constexpr TwainResult failure(TW_UINT16 condition) {
    return {TWRC_FAILURE, condition};
}

} // namespace kestra::twain
