// What the quick-access buttons and the foot switches do. Neither kind takes every function.
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Builds one list of allowed function codes for the buttons and another for the foot switches, and
// ties each button and switch to its field in the profile's general section.
void addButtons(Rows& table) {
    ProfileGeneral& general = table.profile().general;
    constexpr auto LAST_FUNCTION = static_cast<Number>(EnumFuncButtonQuickable::LAST);

    // The codes in braces are left out: 25 and 29 are offered, 26 to 28 are not.
    const std::vector<Number> forButtons = codesUpTo(LAST_FUNCTION, {26, 27, 28, 34});
    table.flag(KESCAP_QA_ENABLE, SETTABLE, true, general.accessFunctionButtons);
    table.enumeration(KESCAP_QA_1, item::UINT8, SETTABLE, forButtons, 3, general.quickAccess1);
    table.enumeration(KESCAP_QA_2, item::UINT8, SETTABLE, forButtons, 1, general.quickAccess2);
    table.enumeration(KESCAP_QA_3, item::UINT8, SETTABLE, forButtons, 2, general.quickAccess3);
    table.enumeration(KESCAP_QA_4, item::UINT8, SETTABLE, forButtons, 0, general.quickAccess4);

    // Leaves out 1 and 2, which are the defaults of the second and third button, so the two lists
    // cannot be swapped. All switches start at 0.
    const std::vector<Number> forFootSwitches = codesUpTo(LAST_FUNCTION, {1, 2});
    table.enumeration(KESCAP_FOOTSW_1, item::UINT8, SETTABLE, forFootSwitches, 0, general.footswitch1);
    table.enumeration(KESCAP_FOOTSW_2, item::UINT8, SETTABLE, forFootSwitches, 0, general.footswitch2);
    table.enumeration(KESCAP_FOOTSW_3, item::UINT8, SETTABLE, forFootSwitches, 0, general.footswitch3);
    table.enumeration(KESCAP_FOOTSW_4, item::UINT8, SETTABLE, forFootSwitches, 0, general.footswitch4);
}

} // namespace kestra::twain
