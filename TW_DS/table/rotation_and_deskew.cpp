// Turning an image upright by its text, which ICAP_AUTOMATICROTATE switches on, and straightening it.
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addRotationAndDeskew(Rows& table) {
    // Both groups of rows write to the paper part of the profile, together with the rows for size
    // and trays.
    ProfilePaper& paper = table.profile().paper;

    // The four borders share the limits 0 to 1500, and unlike the borders in the presettings they
    // cannot be negative.
    table.range(KESCAP_AUTOROT_TOP, item::UINT16, SETTABLE, {0, 1500}, 0, paper.textOriBorderTop);
    table.range(KESCAP_AUTOROT_RIGHT, item::UINT16, SETTABLE, {0, 1500}, 0, paper.textOriBorderRight);
    table.range(KESCAP_AUTOROT_BOTTOM, item::UINT16, SETTABLE, {0, 1500}, 0, paper.textOriBorderBottom);
    table.range(KESCAP_AUTOROT_LEFT, item::UINT16, SETTABLE, {0, 1500}, 0, paper.textOriBorderLeft);
    table.flag(KESCAP_AUTOROT_BACK, SETTABLE, false, paper.backTextOrientation);
    table.range(KESCAP_AUTOROT_OUTLINING, item::UINT8, SETTABLE, {0, 255}, 50, paper.outlining);
    table.range(KESCAP_AUTOROT_BRIGHTNESS, item::UINT8, SETTABLE, {0, 255}, 200, paper.brightness);
    table.range(KESCAP_AUTOROT_CONTRAST, item::UINT8, SETTABLE, {0, 255}, 30, paper.contrast);
    table.flag(KESCAP_AUTOROT_DISABLE_DYNAMIC, SETTABLE, false, paper.disableDynamic);
    // The default is code 1 and not 0, so the type of this field must have at least the codes 0
    // and 1.
    table.code(KESCAP_AUTOROT_PIXELFILTER, SETTABLE, 1, paper.pixelFilter);

    // The same field as ICAP_AUTOMATICDESKEW's, so a change through one number shows in the other.
    // Both rows default to true, and a reset therefore gives the same result whichever of them
    // comes last. Change the two defaults together.
    table.flag(KESCAP_DESKEW_ENABLE, SETTABLE, true, paper.enableDeskew);
    // The item type is 16 bits wide although the values end at 255, whereas the brightness and the
    // trend threshold below use 8 bits for the same limits.
    table.range(KESCAP_DESKEW_THRESH, item::UINT16, SETTABLE, {0, 255}, 100, paper.deskewEdge);
    table.flag(KESCAP_DESKEW_ONLY_REAR, SETTABLE, false, paper.deskewBack);
    table.color(KESCAP_DESKEW_FILLCOLOR, SETTABLE, BLACK, paper.deskewColor);
    table.flag(KESCAP_DESKEW_EXPERT_ENABLE, SETTABLE, false, paper.deskewEnableExpert);
    table.range(KESCAP_DESKEW_BRIGHTNESS, item::UINT8, SETTABLE, {0, 255}, 50, paper.deskewBrightness);
    table.range(KESCAP_DESKEW_TREND_THRESHOLD, item::UINT8, SETTABLE, {0, 255}, 125, paper.deskewTrendThreshold);
    table.range(KESCAP_DESKEW_EDGE_TOLERANCE, item::UINT16, SETTABLE, {0, 1500}, 20, paper.deskewEdgeTolerance);
}

} // namespace kestra::twain
