// The scanner's own controls, and its behaviour towards the host.
#pragma once

#include "profile/records/common.h"

#include <string_view>

namespace kestra {

// The function keys and the foot switches.
struct ProfileGeneral {
    bool accessFunctionButtons = false;
    EnumFuncButtonQuickable quickAccess1{NOT_SET};
    EnumFuncButtonQuickable quickAccess2{NOT_SET};
    EnumFuncButtonQuickable quickAccess3{NOT_SET};
    EnumFuncButtonQuickable quickAccess4{NOT_SET};
    EnumFuncButtonQuickable footswitch1 = EnumFuncButtonQuickable::NONE;
    EnumFuncButtonQuickable footswitch2 = EnumFuncButtonQuickable::NONE;
    EnumFuncButtonQuickable footswitch3 = EnumFuncButtonQuickable::NONE;
    EnumFuncButtonQuickable footswitch4 = EnumFuncButtonQuickable::NONE;

    bool operator==(const ProfileGeneral&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(accessFunctionButtons);
        KESTRA_FIELD(quickAccess1);
        KESTRA_FIELD(quickAccess2);
        KESTRA_FIELD(quickAccess3);
        KESTRA_FIELD(quickAccess4);
        KESTRA_FIELD(footswitch1);
        KESTRA_FIELD(footswitch2);
        KESTRA_FIELD(footswitch3);
        KESTRA_FIELD(footswitch4);
    }
};

// The colour, grey and bitonal image of the front, then those of the back.
constexpr std::string_view DEFAULT_IMAGE_ORDER = "CGBcgb";

struct ProfileInterfacing {
    EnumNoPaperResponse ifResponse{NOT_SET}; // when there is no paper
    bool ifEnableLc = false;                 // length control
    bool ifError = false;
    std::string ifImageOrder = UNDEFINED_TEXT; // the letters of DEFAULT_IMAGE_ORDER, in the order of delivery
    int ifWait = NOT_SET;                      // for paper
    bool ifAutoStart = false;

    bool operator==(const ProfileInterfacing&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(ifResponse);
        KESTRA_FIELD(ifEnableLc);
        KESTRA_FIELD(ifError);
        KESTRA_FIELD(ifImageOrder);
        KESTRA_FIELD(ifWait, Range{0, 60});
        KESTRA_FIELD(ifAutoStart);
    }
};

} // namespace kestra
