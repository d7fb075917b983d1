/*
 * Builds lists of consecutive codes and colour ranges, so that the table's rows need not spell
 * them out.
 */
#include "TW_DS/table/rows.h"

#include "TW_DS/adaptors/image_adaptors.h"

#include <algorithm>

namespace kestra::twain {

std::vector<Number> codesUpTo(Number last, std::initializer_list<Number> exceptions) {
    std::vector<Number> codes;
    // The end is inclusive: codesUpTo(3, {1}) gives 0, 2, 3. A negative last number gives an empty
    // list.
    for (Number code = 0; code <= last; ++code)
        if (std::ranges::count(exceptions, code) == 0)
            codes.push_back(code);
    return codes;
}

// The adaptor keeps a reference to the field or works on it, and the range itself sees plain
// numbers from 0x000000 to 0xFFFFFF.
void Rows::color(TW_UINT16 number, TW_UINT16 mask, Number defaultColor, MyColor& field) {
    range(number, item::UINT32, mask, {BLACK, WHITE}, defaultColor, adaptor<ColorAdaptor>(field));
}

} // namespace kestra::twain
