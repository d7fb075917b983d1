// The two imprinters. Unlike CAP_PRINTERSTRING, these take a text exactly as it is given.
#include "TW_DS/adaptors/printer_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// One row switches the imprinters, and the loop then writes the text, the margin and the start and
// stop codes once for each side.
void addImprinters(Rows& table) {
    table.oneValue(KESCAP_IMP_ON, item::UINT8, SETTABLE, 0,
                   table.adaptor<AnnotationsEnableAdaptor>(AnnotationsEnableAdaptor::Kind::Imprinters));

    // The side picks both the number and the field, so one variable must choose the two. For
    // FRONT_SIDE, OF_SIDE(side, IMP_TEXT) becomes KESCAP_F_IMP_TEXT, and for BACK_SIDE it becomes
    // KESCAP_R_IMP_TEXT.
    for (const size_t side : {FRONT_SIDE, BACK_SIDE}) {
        ProfileAnnotationsSide& imprinter = table.profile().annotations.sides[side];
        table.oneValue(OF_SIDE(side, IMP_TEXT), item::STR255, CONSTRAINABLE, "", imprinter.text);
        table.range(OF_SIDE(side, IMP_PRTPOS), item::UINT16, SETTABLE, {0, MAX_WIDTH}, 0, imprinter.margin);
        table.code(OF_SIDE(side, IMP_START_AT), SETTABLE, 0, imprinter.startAt);
        table.code(OF_SIDE(side, IMP_STOP_AT), SETTABLE, 0, imprinter.stopAt);
        table.code(OF_SIDE(side, IMP_START_ONCE_AT), SETTABLE, 0, imprinter.startOnceAt);
        table.code(OF_SIDE(side, IMP_STOP_ONCE_AT), SETTABLE, 0, imprinter.stopOnceAt);
        table.code(OF_SIDE(side, IMP_START_NEXT_AT), SETTABLE, 0, imprinter.startNextAt);
        table.code(OF_SIDE(side, IMP_STOP_NEXT_AT), SETTABLE, 0, imprinter.stopNextAt);
    }
}

} // namespace kestra::twain
