/*
 * Overwrites a profile with fixed starting values, one record at a time. setProfileDefaults is the
 * way in; for the larger records it calls the setDefaults overload that fits the type, and for the
 * scanner three functions that write separate groups of fields. Helpers with an auto parameter
 * serve records that have field names in common without sharing a type. The functions read no
 * settings from the profile, so their order is free and a second call gives the same result.
 */
#include "profile/conversion/defaults.h"

#include "profile/codec.h"

namespace kestra {
namespace {

constexpr MyColor BLACK{0, 0, 0};
constexpr MyColor GREEN{0, 255, 0};
constexpr MyColor WHITE{255, 255, 255};

// The numbers 1 to 3 lie below 20, the lowest key function that convertProfileDown replaces, so
// these three keys reach an older scanner unchanged.
void setDefaults(ProfileGeneral& general) {
    general.accessFunctionButtons = true;
    general.quickAccess1 = EnumFuncButtonQuickable{3};
    general.quickAccess2 = EnumFuncButtonQuickable{1};
    general.quickAccess3 = EnumFuncButtonQuickable{2};
    general.quickAccess4 = EnumFuncButtonQuickable::NONE;
}

void setDefaults(ProfileImagePresettings& image) {
    image.enableMoireFilter = false;
    image.enableImageAdjustment = true;
    image.gammaRed = image.gammaGreen = image.gammaBlue = 100;
    image.blackLevel = 0;
    image.whiteLevel = 255;
    image.brightness = image.contrast = 50;
    image.whiteBg = false;
    image.borders = image.bordersSwitch = false;
    // Border and resize values are set although both features are off, because a field without a
    // usable value would leave the profile inconsistent.
    image.bordersTop = image.bordersRight = image.bordersBottom = image.bordersLeft = 0;
    image.bordersColor = BLACK;
    image.resizeImage = false;
    image.resizeHeight = image.resizeWidth = 1000;
    image.resizeColor = WHITE;
}

void setDefaults(ProfileFilterSettings& filters) {
    filters.dropOut = EnumDropOutColor::GREEN;
    filters.enableDropOut = false;
    filters.enableEraseFilter1 = filters.enableEraseFilter2 = filters.enableEraseFilter3 = false;
    // fill copies this one filter into each slot. Designated initializers have to follow the order
    // in which ProfileEraseFilter declares its members, and a member left out would take its own
    // default. For a target below schema 84 the ranges come out as 5 percent hue, 59 percent
    // saturation and 53 percent luminance.
    filters.eraseFilter.fill({.filterColor = EnumFilterColor{0},
                              .userColor = GREEN,
                              .rangeHueMin = 18,
                              .rangeHueMax = 18,
                              .rangeSatMin = 50,
                              .rangeSatMax = 255,
                              .rangeLumaMin = 20,
                              .rangeLumaMax = 255});
    filters.fillColor = WHITE;
    filters.enableFillColor = false;
    filters.filterSide = EnumFilterSide{2};
    filters.filterStream = EnumFilterStream{1};
}

// Works for the color, gray and bitonal streams because they use the same names for these fields.
// Compression is a parameter since the bitonal stream differs from the other two.
void setStreamDefaults(auto& stream, EnumCompression compression) {
    stream.resolution = EnumStreamResolution::SCAN_RESOLUTION;
    stream.compression = compression;
    stream.enableSnipping = false;
    stream.imageSectionTop = stream.imageSectionLeft = 0;
    // Within the 100 to 9999 that shortenSection allows, so a default section survives down
    // conversion as it is.
    stream.imageSectionWidth = stream.imageSectionHeight = 1000;
}

// Shared by stream control and blank page detection, so a change of 150 moves the margins of both.
void setMarginDefaults(auto& detection) {
    detection.marginTop = detection.marginRight = detection.marginBottom = detection.marginLeft = 150;
}

// Here color, gray and bitonal are events, unlike the members of the same names in ProfileSide,
// which are streams.
void setDefaults(ProfileStreamControl& control) {
    control.defaultStream = EnumStreamControl::AUTOMATIC;
    control.toggleEvent = control.detectionOn = EnumEvent::NONE;
    control.toggleTo = EnumStreamControl{0};
    control.imageNotUsed = EnumImageNotUsed::DISCARD;
    control.color = control.currentColor = control.nextColor = EnumEvent::NONE;
    control.gray = control.currentGray = control.nextGray = EnumEvent::NONE;
    control.bitonal = control.currentBitonal = control.nextBitonal = EnumEvent::NONE;
    control.backgroundColored = control.anyColor = control.unsafeBinarization = EnumStreamDetection{1};
    control.colorThreshold = 2;
    control.colorSensitivity = 20;
    control.luminanceDependency = false;
    control.binarizationThreshold = 10;
    setMarginDefaults(control);
}

void setDefaults(ProfileStreamBlankPageDetection& detection) {
    detection.markThres = 50;
    detection.deleteThres = 25;
    detection.transferWhiteImgAtRemove = false;
    detection.sensitivity = 50;
    detection.areaDependency = true;
    setMarginDefaults(detection);
}

// Starts with the color stream alone enabled. The other streams, stream control and blank page
// detection are off but still get their values, so that switching one on finds a usable setup.
void setDefaults(ProfileSide& side) {
    side.enabledColor = true;
    side.enabledGray = side.enabledBitonal = side.enabledStreamControl = side.enabledBlankPageDetection = false;

    setStreamDefaults(side.color, EnumCompression::JPEG);
    // Emptied so that a profile which was in use before does not keep its old color profile while
    // attachIccProfile is false.
    side.color.iccProfile.clear();
    side.color.jpegQuality = 75;
    side.color.subSampling = EnumSubSampling::YUV_422;
    side.color.attachIccProfile = false;

    setStreamDefaults(side.gray, EnumCompression::JPEG);
    side.gray.jpegQuality = 75;

    setStreamDefaults(side.bitonal, EnumCompression::GROUP_4);
    side.bitonal.brightness = 200;
    side.bitonal.contrast = 30;
    side.bitonal.outlining = 50;
    side.bitonal.pixelFilter = EnumPixelFilter{1};
    side.bitonal.disableDynamic = false;

    setDefaults(side.streamControl);
    setDefaults(side.blankPageDetection);
}

void setDefaults(ProfilePaper& paper) {
    paper.formatSelection = EnumPaperFormat::A4;
    paper.userDefinedFormatW = paper.userDefinedFormatH = 0;
    paper.thickness = EnumThickness::NORMAL;
    paper.feederMode = EnumFeederMode{0};
    paper.separation = true;
    paper.feederCapacity = 100;
    paper.cameraThreshold = 50;

    // Events 19 and 20 lie below 29, the lowest event that convertProfileDown replaces, so these
    // two stay the same for an older scanner.
    paper.outTray1 = EnumEvent{19};
    paper.outTray2 = EnumEvent{20};
    paper.currentOutTray1 = paper.nextOutTray1 = paper.currentOutTray2 = paper.nextOutTray2 = EnumEvent::NONE;
    paper.switchRearOutputTray = paper.currentRearOutputTray = paper.nextRearOutputTray = EnumEvent::NONE;
    paper.changeTray = paper.frontOutputTray = paper.rearOutputTray = EnumEvent::NONE;

    paper.paperInputOrientation = EnumInputOrientation::DEGREES_90;
    paper.outputImageOrientationPl = EnumOutputImageOrientation::PORTRAIT;
    paper.backOrientation = EnumRotations{0};
    paper.textOrientation = paper.backTextOrientation = false;
    paper.textOriBorderTop = paper.textOriBorderRight = paper.textOriBorderBottom = paper.textOriBorderLeft = 0;

    paper.enableDeskew = true;
    paper.deskewEdge = 100;
    paper.deskewColor = BLACK;
    paper.deskewBack = paper.deskewEnableExpert = false;
    paper.deskewBrightness = 50;
    paper.deskewTrendThreshold = 125;
    paper.deskewEdgeTolerance = 20;
}

// The scanner record is filled by three functions, and this one takes the double feed fields. A
// new scanner field belongs in just one of them, or the order of the calls would start to matter.
void setDoubleFeedDefaults(ProfileScanner& scanner) {
    scanner.dfDetectionOnDefault = true;
    scanner.reactiontoDFDetection = EnumDfReaction::STOP_AND_WAIT;
    scanner.stopAtInput = scanner.holdDFSheetatOutput = scanner.dfShowAskImages = true;
    scanner.continueAfterDelete = false;
    scanner.deactivateEvent = scanner.activateEvent = scanner.deactivateNextEvent = EnumEvent::NONE;
    scanner.areaStart = 0;
    scanner.areaStop = 3000;
    scanner.dfVerifications = EnumDfVerifications{1};
    scanner.leftSensor = scanner.centerSensor = scanner.rightSensor = EnumDfSensor{0};
    scanner.outerLeftSensor = scanner.outerRightSensor = EnumDfSensor{0};
}

void setTransportDefaults(ProfileScanner& scanner) {
    // Speed 2 is below 7, the lowest speed listed in SCAN_SPEEDS, so down conversion keeps it.
    scanner.scanSpeed = EnumScanSpeed{2};
    scanner.useHsStackerArm = true;
    scanner.outputHopperOffset = 100;
    scanner.outputHopperIncr = 15;
    scanner.outputHopperSensor = EnumOutputHopperSensor{0};
    scanner.workingHeight = EnumWorkingHeight{1};
    scanner.inputHopperDownat = EnumInputHopperDownAt{2};
    scanner.scanPauseEvent = EnumEventsStdScanPause::NONE;
    scanner.optimizeGap = true;
    scanner.feedingGap = 0;
    scanner.manualFeedLag = 4;
    scanner.shorterThan = 600;
    scanner.longerThan = 2500;
    scanner.validAtOutput = false;
}

void setCodeReadingDefaults(ProfileScanner& scanner) {
    scanner.readon = EnumReadOn::FRONT;
    scanner.readAreaLeft = 0;
    // MAX_WIDTH is also the upper limit of SHORT_DISTANCE and SHORT_RESIZE in convert_down.cpp, so
    // changing the constant moves this default and those clamps together.
    scanner.readAreaRight = MAX_WIDTH;
    scanner.readAreaStop = 700;
    scanner.threshold = 100;
    scanner.tracksPatchInput = 2;
    scanner.verifyInput = scanner.deletePatchcodes = false;
    scanner.deletePatch1 = scanner.deletePatch2 = scanner.deletePatch3 = true;
    scanner.deletePatch4 = scanner.deletePatch6 = scanner.deletePatchT = true;

    scanner.barcodeReadon = EnumReadOn::NONE;
    scanner.barcode2of5i = scanner.barcodeCode39 = EnumBarcode{1};
    scanner.barcodeCode128 = EnumBarcode{2};
    scanner.barcodeThreshold = 100;
    scanner.barcodeTriggerValue.clear();
}

// index counts from 0. It goes into the id as it is but into the name plus one: index 0 gives
// "Counter 1", id 0 and a count on EVERY_PAGE, index 1 gives "Counter 2", id 1 and no counting
// event.
void setDefaults(ProfileCounter& counter, int index) {
    counter.value = counter.resetValue = counter.triggerValue = 0;
    counter.mode = EnumCounterMode::CURRENT;
    counter.name = "Counter " + toString(index + 1);
    counter.transferredAsId = EnumTransferredAsId{index};
    counter.incrBy = index == 0 ? EnumEvent::EVERY_PAGE : EnumEvent::NONE;
    counter.incrValue = 1;
    counter.resetBy = EnumEvent::NONE;
}

// Works for an annotation side as well as a bates stamp, as both have these names. The start and
// stop events are reset along with the flag, so that no leftover event refers to an annotation
// that is off.
void switchOff(auto& annotation) {
    annotation.isOnDefault = false;
    annotation.startAt = annotation.stopAt = annotation.startOnceAt = annotation.stopOnceAt = EnumEvent::NONE;
    annotation.text.clear();
}

void setDefaults(ProfileAnnotations& annotations) {
    for (ProfileAnnotationsSide& side : annotations.sides) {
        switchOff(side);
        side.margin = 0;
    }
    for (ProfileAnnotationsBatesStamp& stamp : annotations.bates) {
        switchOff(stamp);
        stamp.unused0 = 0;
        stamp.font = EnumFont{1};
        stamp.density = 100;
        stamp.fontSize = 10;
        stamp.color = BLACK;
        stamp.colorBg = WHITE;
        stamp.refEdge = EnumReferenceEdge{3};
        stamp.rotation = EnumRotations{0};
        stamp.hori = stamp.verti = 0;
    }
}

void setDefaults(ProfileInterfacing& interfacing) {
    interfacing.ifResponse = EnumNoPaperResponse{0};
    interfacing.ifEnableLc = false;
    interfacing.ifError = true;
    interfacing.ifImageOrder = DEFAULT_IMAGE_ORDER;
    interfacing.ifWait = 10;
}

} // namespace

void setProfileDefaults(ProfileData& profile) {
    setDefaults(profile.general);
    setDefaults(profile.imagePresets);
    setDefaults(profile.filterSettings);
    profile.resolution.resMode = EnumResolution::DPI_200;
    profile.deleteImage.current = EnumEvent::NONE;
    for (ProfileSide& side : profile.sides)
        setDefaults(side);
    setDefaults(profile.paper);
    setDoubleFeedDefaults(profile.scanner);
    setTransportDefaults(profile.scanner);
    setCodeReadingDefaults(profile.scanner);
    // The index lives in the loop header and is raised after its value has been passed, so the
    // first counter gets 0. The position in the list therefore decides which counter counts pages.
    for (int index = 0; ProfileCounter & counter : profile.counter)
        setDefaults(counter, index++);
    setDefaults(profile.annotations);
    setDefaults(profile.interfacing);
}

} // namespace kestra
