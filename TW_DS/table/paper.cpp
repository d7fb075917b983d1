// The paper's size and orientation, and the tray that it goes to.
#include "TW_DS/adaptors/paper_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addPaper(Rows& table) {
    ProfilePaper& paper = table.profile().paper;

    // Zero is both the lower limit and the default, so a size of 0 has to be accepted here as well
    // as real sizes.
    table.range(KESCAP_USER_WIDTH, item::UINT32, SETTABLE, {0, MAX_WIDTH}, 0, paper.userDefinedFormatW);
    table.range(KESCAP_USER_HEIGHT, item::UINT32, SETTABLE, {0, MAX_LENGTH}, 0, paper.userDefinedFormatH);
    table.code(KESCAP_THICKNESS, SETTABLE, 0, paper.thickness);
    table.range(KESCAP_CAM_THRESHOLD, item::UINT8, SETTABLE, {0, 255}, 50, paper.cameraThreshold);

    // The tray rows are code rows, whose values run from 0 to the LAST of the field's type. A new
    // code that is added before LAST is therefore offered without a change here.
    table.code(KESCAP_OUTTRAY_CHANGE_AT, SETTABLE, 0, paper.changeTray);
    // The default is 19 here and 20 for the second tray, while the other tray rows start at 0. The
    // LAST of these two types must not fall below those numbers, or the default would lie outside
    // its own list.
    table.code(KESCAP_OUTTRAY_1_AT, SETTABLE, 19, paper.outTray1);
    table.code(KESCAP_OUTTRAY_1_CURR_AT, SETTABLE, 0, paper.currentOutTray1);
    table.code(KESCAP_OUTTRAY_1_NEXT_AT, SETTABLE, 0, paper.nextOutTray1);
    table.code(KESCAP_OUTTRAY_2_AT, SETTABLE, 20, paper.outTray2);
    table.code(KESCAP_OUTTRAY_2_CURR_AT, SETTABLE, 0, paper.currentOutTray2);
    table.code(KESCAP_OUTTRAY_2_NEXT_AT, SETTABLE, 0, paper.nextOutTray2);
    table.code(KESCAP_OUTTRAY_CHANGE_R_AT, SETTABLE, 0, paper.switchRearOutputTray);
    table.code(KESCAP_OUTTRAY_R_CURR_AT, SETTABLE, 0, paper.currentRearOutputTray);
    table.code(KESCAP_OUTTRAY_R_NEXT_AT, SETTABLE, 0, paper.nextRearOutputTray);
    table.code(KESCAP_OUTTRAY_R_AT, SETTABLE, 0, paper.rearOutputTray);
    table.code(KESCAP_OUTTRAY_F_AT, SETTABLE, 0, paper.frontOutputTray);

    // The same field as ICAP_ROTATION's, which therefore reads 90 after a reset of all capabilities.
    table.enumeration(KESCAP_INPUT_ORIENTATION, item::UINT16_AS_FLOAT, SETTABLE, {0, 180, 270, 90}, 90,
                      table.adaptor<RotationAdaptor>());
    // A plain flag that goes straight to its field, unlike the input orientation above, which
    // needs an adaptor to share the rotation.
    table.flag(KESCAP_OUTPUT_ORIENTATION, SETTABLE, false, paper.outputImageOrientationPl);
    table.code(KESCAP_BACK_ORIENTATION, SETTABLE, 0, paper.backOrientation);
}

} // namespace kestra::twain
