#pragma once

#include "isis/common/settings.h"
#include "profile/records/common.h"

#include <array>

namespace kestra::isis {

// In tenths of a millimetre.
struct PaperSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct PageSize {
    const char* name;
    PaperSize size;
};

// The height of the first entry depends on the resolution, and the last has the size that the user has defined.
constexpr int32_t PAGE_SIZE_MAXIMUM = 0;
constexpr int32_t PAGE_SIZE_USER = 15;
constexpr PaperSize FIRST_USER_FORMAT = {1000, 1000};

// The index is the value of TAG_PAGESIZE, and the profile's paper format.
inline constexpr std::array<PageSize, PAGE_SIZE_COUNT> PAGE_SIZES = {{
    {"Maximum Scan Area", {MAX_WIDTH, 0}},
    {"ISO A3 - 297.0 x 420.0 mm", {2970, 4200}},
    {"ISO A4 - 210.0 x 297.0 mm", {2100, 2970}},
    {"ISO A5 - 148.0 x 210.0 mm", {1480, 2100}},
    {"ISO A6 - 105.0 x 148.0 mm", {1050, 1480}},
    {"ISO A7 - 74.0 x 105.0 mm", {740, 1050}},
    {"ISO B4 - 250.0 x 353.0 mm", {2500, 3530}},
    {"ISO B5 - 176.0 x 250.0 mm", {1760, 2500}},
    {"ISO B6 - 125.0 x 176.0 mm", {1250, 1760}},
    {"ISO B7 - 88.0 x 125.0 mm", {880, 1250}},
    {"US LEDGER - 11.0 x 17.0 inch", {2794, 4318}},
    {"US LEGAL - 8.5 x 14.0 inch", {2159, 3556}},
    {"US LETTER - 8.5 x 11.0 inch", {2159, 2794}},
    {"US EXECUTIVE - 7.25 x 10.5 inch", {1842, 2667}},
    {"US INVOICE - 5.5 x 8.5 inch", {1397, 2159}},
    {"User Defined Format", {}},
}};

// As the shell takes them: ended by an empty name.
inline constexpr auto PAGE_SIZE_NAMES = [] {
    std::array<const char*, PAGE_SIZES.size() + 1> names{};
    for (size_t index = 0; index < PAGE_SIZES.size(); ++index)
        names[index] = PAGE_SIZES[index].name;
    names.back() = "";
    return names;
}();

constexpr bool isPageSize(int32_t index) {
    return index >= 0 && index < PAGE_SIZE_COUNT;
}

} // namespace kestra::isis
