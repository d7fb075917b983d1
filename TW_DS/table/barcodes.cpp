// The two barcode readers. Each trigger text is also offered as a handle, which carries more than 255 characters.
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Ties the settings of both barcode readers to fields of the profile's scanner section, first the
// plain reader and then the 2D one. Each row gives the number, the access, the allowed values and
// the default, and then the field that holds the value, so a change by the application lands
// directly in the profile.
void addBarcodes(Rows& table) {
    ProfileScanner& scanner = table.profile().scanner;

    table.code(KESCAP_BARCODE_SIDE, SETTABLE, 3, scanner.barcodeReadon);
    table.code(KESCAP_BARCODE_ENABLE2OF5, CONSTRAINABLE, 1, scanner.barcode2of5i);
    table.code(KESCAP_BARCODE_ENABLE3OF9, CONSTRAINABLE, 1, scanner.barcodeCode39);
    table.code(KESCAP_BARCODE_ENABLECODE128, CONSTRAINABLE, 2, scanner.barcodeCode128);
    table.range(KESCAP_BARCODE_THRESHOLD, item::UINT8, CONSTRAINABLE, {0, 255}, 100, scanner.barcodeThreshold);
    table.oneValue(KESCAP_BARCODE_TRIG_VALUE, item::STR255, CONSTRAINABLE, "", scanner.barcodeTriggerValue);
    // Shares its field with the row above, so a text set through either one is what the other
    // reads.
    table.handle(KESCAP_BARCODE_TRIG_VALUE_H, CONSTRAINABLE, scanner.barcodeTriggerValue);

    table.code(KESCAP_BARCODE2D_SIDE, SETTABLE, 3, scanner.barcode2DReadon);
    table.enumeration(KESCAP_BARCODE2D_DETECT, item::UINT8, CONSTRAINABLE, {0, 1}, 0, scanner.barcode2D);
    table.code(KESCAP_BARCODE2D_CHANNEL, SETTABLE, 1, scanner.colorChannel);
    table.range(KESCAP_BARCODE2D_IS_TOP, item::UINT32, SETTABLE, {0, 800}, 0, scanner.imageSectionTop);
    table.range(KESCAP_BARCODE2D_IS_LEFT, item::UINT32, SETTABLE, {0, MAX_WIDTH}, 0, scanner.imageSectionLeft);
    // Width and height start at 1, so the section is never empty. Their default is the upper
    // limit, 750.
    table.range(KESCAP_BARCODE2D_IS_WIDTH, item::UINT32, SETTABLE, {1, 750}, 750, scanner.imageSectionWidth);
    table.range(KESCAP_BARCODE2D_IS_HEIGHT, item::UINT32, SETTABLE, {1, 750}, 750, scanner.imageSectionHeight);
    table.oneValue(KESCAP_BARCODE2D_TRIG_VALUE, item::STR255, CONSTRAINABLE, "", scanner.barcode2DTriggerValue);
    table.handle(KESCAP_BARCODE2D_TRIG_VALUE_H, CONSTRAINABLE, scanner.barcode2DTriggerValue);
}

} // namespace kestra::twain
