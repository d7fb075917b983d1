// The standard view of the imprinters. CAP_PRINTER chooses one, and the printer index is the first counter.
#include "TW_DS/adaptors/printer_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addStandardPrinter(Rows& table) {
    // The choice of printer has no place in the profile. It selects which imprinter the rows below
    // speak about, so they go through adaptors and not through a fixed side.
    table.enumeration(CAP_PRINTER, item::UINT16, CONSTRAINABLE,
                      {TWPR_IMPRINTERBOTTOMAFTER, TWPR_IMPRINTERTOPBEFORE, TWPR_IMPRINTERTOPAFTER},
                      TWPR_IMPRINTERBOTTOMAFTER);
    table.enumeration(CAP_PRINTERENABLED, item::STRICT_BOOL, CONSTRAINABLE, {false, true}, false,
                      table.adaptor<PrinterEnabledAdaptor>());
    table.enumeration(CAP_PRINTERMODE, item::UINT16, CONSTRAINABLE, {TWPM_COMPOUNDSTRING, TWPM_SINGLESTRING},
                      TWPM_SINGLESTRING, table.adaptor<PrinterModeAdaptor>());
    // The text and its suffix use the same kind of adaptor, with nothing to tell it which of the
    // two has changed.
    table.oneValue(CAP_PRINTERSTRING, item::STR255, CONSTRAINABLE, "", table.adaptor<PrinterUpdateAdaptor>());
    table.oneValue(CAP_PRINTERSUFFIX, item::STR255, CONSTRAINABLE, "", table.adaptor<PrinterUpdateAdaptor>());
    table.range(CAP_PRINTERVERTICALOFFSET, item::FIX32_AS_INT16, CONSTRAINABLE, {0, MAX_WIDTH}, 0,
                table.adaptor<PrinterOffsetAdaptor>());

    table.oneValue(CAP_PRINTERINDEX, item::UINT32, CONSTRAINABLE, 0, table.adaptor<PrinterIndexAdaptor>());
    // The triggers run from 0 to TWCT_PATCH6 inclusive, and a page is the default one.
    table.array(CAP_PRINTERINDEXTRIGGER, SETTABLE, codesUpTo(TWCT_PATCH6), {TWCT_PAGE},
                table.adaptor<PrinterTriggerAdaptor>());
    // The step goes straight to the first counter, so the profile must hold at least one. Its
    // default of 1 advances the index by one.
    table.range(CAP_PRINTERINDEXSTEP, item::UINT32, CONSTRAINABLE, {0, UINT32_MAX}, 1,
                table.profile().counter.front().incrValue);
    // The default of 0 is also the lower limit, and the adaptor decides how it is stored.
    table.range(CAP_PRINTERINDEXMAXVALUE, item::UINT32, CONSTRAINABLE, {0, UINT32_MAX}, 0,
                table.adaptor<PrinterMaxValueAdaptor>());
}

} // namespace kestra::twain
