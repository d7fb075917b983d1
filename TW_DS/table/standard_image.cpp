// The standard capabilities that describe the image.
#include "TW_DS/CapabilityDef/format_capabilities.h"
#include "TW_DS/adaptors/camera_adaptors.h"
#include "TW_DS/adaptors/compression_adaptors.h"
#include "TW_DS/adaptors/content_adaptors.h"
#include "TW_DS/adaptors/detector_adaptors.h"
#include "TW_DS/adaptors/image_adaptors.h"
#include "TW_DS/adaptors/paper_adaptors.h"
#include "TW_DS/image/supported_image_info.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {
namespace {

// Which cameras deliver images, in which pixel type and at which resolution. Most of these rows go
// through adaptors, since the standard capabilities do not match single fields of the profile.
void addCameras(Rows& table) {
    table.enumeration(ICAP_PIXELTYPE, item::UINT16, SETTABLE, {TWPT_BW, TWPT_GRAY, TWPT_RGB}, TWPT_RGB,
                      table.adaptor<PixelTypeAdaptor>());
    table.enumeration(CAP_CAMERASIDE, item::UINT16, CONSTRAINABLE, {TWCS_BOTTOM, TWCS_BOTH, TWCS_TOP}, TWCS_BOTH,
                      table.adaptor<CamSideAdaptor>());
    table.special<CapCameraEnabled>(table.adaptor<CamEnabledAdaptor>());
    table.enumeration(CAP_DUPLEXENABLED, item::STRICT_BOOL, CONSTRAINABLE, {false, true}, true,
                      table.adaptor<DuplexAdaptor>());
    // The default order is the full list of pixel types, colour first. No place is named for it.
    table.array(CAP_CAMERAORDER, CONSTRAINABLE, {TWPT_RGB, TWPT_GRAY, TWPT_BW}, {TWPT_RGB, TWPT_GRAY, TWPT_BW});
    table.flag(ICAP_AUTOMATICCOLORENABLED, SETTABLE, false, table.adaptor<ColorDetectionAutomatic>());
    // The choice for sheets without colour excludes TWPT_RGB, and it applies when the automatic
    // detection above is on.
    table.enumeration(ICAP_AUTOMATICCOLORNONCOLORPIXELTYPE, item::UINT16, SETTABLE, {TWPT_BW, TWPT_GRAY}, TWPT_BW);
    table.special<CapIccProfile>(table.adaptor<IccAdaptor>());

    // Both axes get the same values and the same default of 200. The adaptor is not told which
    // axis it serves, so the two numbers lead to one kind of place.
    for (const TW_UINT16 number : {ICAP_XRESOLUTION, ICAP_YRESOLUTION})
        table.enumeration(number, item::FIX32_AS_INT16, SETTABLE, {150, 200, 300, 400, 600}, 200,
                          table.adaptor<ResolutionAdaptor>());
    // The native resolution is read-only and equals the highest value that the loop above offers.
    table.oneValue(ICAP_XNATIVERESOLUTION, item::FIX32, READ_ONLY, 600);
    table.oneValue(ICAP_YNATIVERESOLUTION, item::FIX32, READ_ONLY, 600);
}

// The tonal values, from bit depth to filters. Brightness, contrast and the two levels use fields
// of the image presettings, and the others have adaptors that find their own place.
void addTone(Rows& table) {
    ProfileImagePresettings& presets = table.profile().imagePresets;
    // A value of this source's own, offered as a third reduction beside the two standard ones. An
    // application that knows just the TWBR constants will not recognise it in the list.
    constexpr Number CUSTOM_DYNAMIC_THRESHOLD = 0x8000;

    table.special<CapBitdepth>();
    table.enumeration(ICAP_BITDEPTHREDUCTION, item::UINT16, CONSTRAINABLE,
                      {TWBR_THRESHOLD, TWBR_DYNAMICTHRESHOLD, CUSTOM_DYNAMIC_THRESHOLD}, TWBR_DYNAMICTHRESHOLD,
                      table.adaptor<BitonalReductionAdaptor>());
    table.range(ICAP_THRESHOLD, item::FIX32_AS_INT16, CONSTRAINABLE, {0, 255}, 128,
                table.adaptor<BitonalThreshAdaptor>());
    // The step is 20, so the values run -1000, -980 and so on to 1000, which makes 101 of them,
    // with the default of 0 in the middle. The adaptor is given the field and stands between this
    // scale and the field's own.
    table.range(ICAP_BRIGHTNESS, item::FIX32_AS_INT32, CONSTRAINABLE, {-1000, 1000, 20}, 0,
                table.adaptor<ScaleAdaptor>(presets.brightness));
    table.range(ICAP_CONTRAST, item::FIX32_AS_INT32, SETTABLE, {-1000, 1000, 20}, 0,
                table.adaptor<ScaleAdaptor>(presets.contrast));
    // Shadow and highlight need no scaling and go straight to their fields. The defaults are the
    // two ends of the range, 0 and 255, so the full span is used after a reset.
    table.range(ICAP_SHADOW, item::FIX32, CONSTRAINABLE, {0, 255}, 0, presets.blackLevel);
    table.range(ICAP_HIGHLIGHT, item::FIX32, CONSTRAINABLE, {0, 255}, 255, presets.whiteLevel);
    // The row has no limits of its own, so whatever checking a gamma gets is left to the adaptor.
    table.oneValue(ICAP_GAMMA, item::FIX32, CONSTRAINABLE, 1, table.adaptor<GammaAdaptor>());
    // The default is an empty list, although TWFT_NONE is among the permitted values.
    table.array(ICAP_FILTER, SETTABLE, {TWFT_RED, TWFT_GREEN, TWFT_BLUE, TWFT_NONE}, {},
                table.adaptor<ChannelSeparateAdaptor>());
    table.enumeration(ICAP_IMAGEFILTER, item::UINT16, SETTABLE, {TWIF_NONE, TWIF_LOWPASS}, TWIF_NONE,
                      table.adaptor<ImageFilterAdaptor>());
}

// How the image is packed for the transfer: file format, compression, JPEG settings and the layout
// of the pixels.
void addEncoding(Rows& table) {
    // The default is BMP, although TIFF comes first in the list: the order of the values does not
    // decide the default.
    table.enumeration(ICAP_IMAGEFILEFORMAT, item::UINT16, CONSTRAINABLE, {TWFF_TIFF, TWFF_BMP, TWFF_JFIF}, TWFF_BMP);
    table.special<CapCompression>(table.adaptor<CompressionAdaptor>());

    // The default lies outside the range: the adaptor turns it into 75 before the range sees it.
    table.range(ICAP_JPEGQUALITY, item::INT16, SETTABLE, {1, 100}, TWJQ_MEDIUM, table.adaptor<JpegQualityAdaptor>());
    table.enumeration(ICAP_JPEGSUBSAMPLING, item::UINT16, SETTABLE, {TWJS_444YCBCR, TWJS_422, TWJS_420}, TWJS_422,
                      table.adaptor<JpegSubsamplingAdaptor>());
    table.enumeration(ICAP_JPEGPIXELTYPE, item::UINT16, SETTABLE, {TWPT_GRAY, TWPT_RGB}, TWPT_RGB,
                      table.adaptor<JpegPixelTypeAdaptor>());

    // These three rows accept a fixed set but present a single value, so the set goes to the
    // adaptor and not to the row. The vector is taken by value and moved on, which spares a second
    // copy.
    const auto oneOf = [&](std::vector<Number> values) { return table.adaptor<PredefValueAdaptor>(std::move(values)); };
    // Both bit orders are accepted, whereas the next two rows accept nothing but their default.
    table.oneValue(ICAP_BITORDER, item::UINT16, SETTABLE, TWBO_MSBFIRST, oneOf({TWBO_LSBFIRST, TWBO_MSBFIRST}));
    table.oneValue(ICAP_PLANARCHUNKY, item::UINT16, SETTABLE, TWPC_CHUNKY, oneOf({TWPC_CHUNKY}));
    table.oneValue(ICAP_PIXELFLAVOR, item::UINT16, SETTABLE, TWPF_CHOCOLATE, oneOf({TWPF_CHOCOLATE}));
}

void addGeometry(Rows& table) {
    ProfilePaper& paper = table.profile().paper;

    // The physical sizes are in inches, the one unit that ICAP_UNITS offers. They describe the
    // scanner and are read-only.
    table.oneValue(ICAP_PHYSICALWIDTH, item::FIX32, READ_ONLY, 12.5F);
    table.oneValue(ICAP_PHYSICALHEIGHT, item::FIX32, READ_ONLY, 162.5F);
    table.enumeration(ICAP_UNDEFINEDIMAGESIZE, item::STRICT_BOOL, SETTABLE, {false, true}, false);
    // TWSS_NONE is in the list as well as the paper sizes, so the adaptor has to cope with a value
    // that names no size.
    table.enumeration(ICAP_SUPPORTEDSIZES, item::UINT16, SETTABLE,
                      {TWSS_MAXSIZE, TWSS_A3, TWSS_A4, TWSS_A5, TWSS_A6, TWSS_A7, TWSS_ISOB4, TWSS_ISOB5, TWSS_ISOB6,
                       TWSS_ISOB7, TWSS_USLEDGER, TWSS_USLEGAL, TWSS_USLETTER, TWSS_USEXECUTIVE, TWSS_USSTATEMENT,
                       TWSS_NONE},
                      TWSS_A4, table.adaptor<PaperFormatAdaptor>());
    // TWOR_AUTOTEXT stands beside the four fixed angles, so the adaptor must handle five values
    // and not four.
    table.enumeration(ICAP_ORIENTATION, item::UINT16, CONSTRAINABLE,
                      {TWOR_ROT0, TWOR_ROT90, TWOR_ROT180, TWOR_ROT270, TWOR_AUTOTEXT}, TWOR_ROT0,
                      table.adaptor<OrientationAdaptor>());
    // The same angles as KESCAP_INPUT_ORIENTATION, through the same kind of adaptor but with
    // another item type. A change to that adaptor affects both rows.
    table.enumeration(ICAP_ROTATION, item::FIX32, CONSTRAINABLE, {0, 90, 180, 270}, 0,
                      table.adaptor<RotationAdaptor>());
    // Shares its field with KESCAP_DESKEW_ENABLE, so both numbers report the same state.
    table.flag(ICAP_AUTOMATICDESKEW, CONSTRAINABLE, true, paper.enableDeskew);
    table.flag(ICAP_AUTOMATICROTATE, CONSTRAINABLE, false, paper.textOrientation);
}

// What is recognised on the sheet, and which information about an image can be asked for. The
// lists of supported types are read-only, and each serves as its own default.
void addContent(Rows& table) {
    const std::vector<Number> patchCodes = codesUpTo(TWPCH_PATCHT);
    const std::vector<Number> barcodes{TWBT_2OF5INTERLEAVED, TWBT_CODE128, TWBT_3OF9};
    // The constructor copies the shared array and turns its elements into Number, so a new entry
    // in the array appears in the row below by itself.
    const std::vector<Number> imageInfos(std::begin(supportedExtImageInfo), std::end(supportedExtImageInfo));

    // TWAIN defines TWBP_DISABLE as a negative number, hence the signed item type. It is the lower
    // limit as well as the default, so blank pages are kept until the application asks otherwise.
    table.range(ICAP_AUTODISCARDBLANKPAGES, item::INT32, CONSTRAINABLE, {TWBP_DISABLE, INT32_MAX}, TWBP_DISABLE,
                table.adaptor<BlankPageAdaptor>());
    // Patch code detection is on by default, while barcode detection two rows below is off.
    table.flag(ICAP_PATCHCODEDETECTIONENABLED, SETTABLE, true, table.adaptor<PatchcodeEnableAdaptor>());
    table.array(ICAP_SUPPORTEDPATCHCODETYPES, READ_ONLY, patchCodes, patchCodes);
    table.flag(ICAP_BARCODEDETECTIONENABLED, SETTABLE, false, table.adaptor<BarcodeEnableAdaptor>());
    table.array(ICAP_SUPPORTEDBARCODETYPES, READ_ONLY, barcodes, barcodes);
    table.enumeration(ICAP_EXTIMAGEINFO, item::STRICT_BOOL, CONSTRAINABLE, {false, true}, true);
    table.array(ICAP_SUPPORTEDEXTIMAGEINFO, READ_ONLY, imageInfos, imageInfos);
}

} // namespace

// The groups differ in subject and do not pass anything to one another. They meet in the table and
// in the profile behind it.
void addStandardImage(Rows& table) {
    addCameras(table);
    addTone(table);
    addEncoding(table);
    addGeometry(table);
    addContent(table);
}

} // namespace kestra::twain
