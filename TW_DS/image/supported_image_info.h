#pragma once

#include "TW_DS/twain/twain.h"

#include <kestra/twain_custom.h>

#include <array>

namespace kestra::twain {

// What DAT_EXTIMAGEINFO answers, in the order in which ICAP_SUPPORTEDEXTIMAGEINFO lists it.
constexpr auto supportedExtImageInfo = std::to_array<TW_UINT16>({TWEI_BARCODETEXT,
                                                                 TWEI_BARCODETYPE,
                                                                 TWEI_BARCODECOUNT,
                                                                 TWEI_BARCODETEXTLENGTH,
                                                                 TWEI_BOOKNAME,
                                                                 TWEI_DOCUMENTNUMBER,
                                                                 TWEI_CHAPTERNUMBER,
                                                                 TWEI_PAGENUMBER,
                                                                 TWEI_CAMERA,
                                                                 TWEI_FRAMENUMBER,
                                                                 TWEI_FRAME,
                                                                 TWEI_PIXELFLAVOR,
                                                                 TWEI_PAPERCOUNT,
                                                                 TWEI_PAGESIDE,
                                                                 TWEI_ENDORSEDTEXT,
                                                                 TWEI_PATCHCODE,
                                                                 TWEI_PRINTERTEXT,
                                                                 KES_TWEI_FIXEDTEXT,
                                                                 KES_TWEI_SEQUID,
                                                                 KES_TWEI_DATE,
                                                                 KES_TWEI_TIME,
                                                                 KES_TWEI_COUNTER1,
                                                                 KES_TWEI_COUNTER2,
                                                                 KES_TWEI_COUNTER3,
                                                                 KES_TWEI_COUNTER4,
                                                                 KES_TWEI_ENDORSED,
                                                                 KES_TWEI_DOUBLEFEED,
                                                                 KES_TWEI_FRONT_IMPRINTERTEXT,
                                                                 KES_TWEI_PREF_COL_TYPE,
                                                                 KES_TWEI_BLANK_PAGE,
                                                                 KES_TWEI_BACK_IMPRINTERTEXT,
                                                                 KES_TWEI_INPUT,
                                                                 KES_TWEI_INTEGRITY,
                                                                 KES_TWEI_BARCODE2DTYPE,
                                                                 KES_TWEI_BARCODE2DTEXT,
                                                                 KES_TWEI_BARCODE2DCOUNT,
                                                                 KES_TWEI_BARCODE2DTEXTLENGTH,
                                                                 KES_TWEI_SERIALNUMBER,
                                                                 KES_TWEI_SCANNERNAME});

} // namespace kestra::twain
