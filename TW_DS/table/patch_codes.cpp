// Reading patch codes, and deleting the images of the sheets that carry them.
#include "TW_DS/adaptors/detector_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addPatchCodes(Rows& table) {
    ProfileScanner& scanner = table.profile().scanner;
    // The codes run from 0 to TWPCH_PATCHT inclusive. The list is used twice below, as the
    // permitted values and as the default, so that the two cannot drift apart.
    const std::vector<Number> patchCodes = codesUpTo(TWPCH_PATCHT);

    table.code(KESCAP_PATCHDEC_SIDE, SETTABLE, 0, scanner.readon);
    table.range(KESCAP_PATCHDEC_AREA_LEFT, item::UINT16, SETTABLE, {0, MAX_WIDTH}, 0, scanner.readAreaLeft);
    // With 0 on the left and MAX_WIDTH on the right, the default area covers the full width.
    table.range(KESCAP_PATCHDEC_AREA_RIGHT, item::UINT16, SETTABLE, {0, MAX_WIDTH}, MAX_WIDTH, scanner.readAreaRight);
    table.range(KESCAP_PATCHDEC_AREA_STOP, item::UINT16, SETTABLE, {500, 1400}, 700, scanner.readAreaStop);
    table.range(KESCAP_PATCHDEC_THRESH, item::UINT16, SETTABLE, {0, 255}, 100, scanner.threshold);
    table.range(KESCAP_PATCHDEC_TRACKS_INPUT, item::UINT8, SETTABLE, {0, 5}, 2, scanner.tracksPatchInput);
    // The lower limit is 2 and also the default, while the input tracks above may go down to 0.
    table.range(KESCAP_PATCHDEC_TRACKS_CAM, item::UINT8, SETTABLE, {2, 16}, 2, scanner.tracksPatchCam);
    table.flag(KESCAP_PATCHDEC_INPUT_VERIFY, SETTABLE, false, scanner.verifyInput);
    table.flag(KESCAP_DELETE_PATCHCODE, SETTABLE, false, scanner.deletePatchcodes);
    // By default the list names all the patch types, but the flag above it is off.
    table.array(KESCAP_DELETE_PATCHTYPES, SETTABLE, patchCodes, patchCodes, table.adaptor<PatchDeleteAdaptor>());
}

} // namespace kestra::twain
