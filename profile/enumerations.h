// The value sets of profile fields. Each runs from 0 to its LAST, and a field may hold any other number as well,
// NOT_SET above all. Only values that mean something to the host have names; the rest pass through to the scanner.
#pragma once

#include <cstdint>

namespace kestra {

// Something that happens during a scan, on which the scanner switches a setting.
enum class EnumEvent : int32_t {
    NONE = 0,
    PATCH_T = 1,
    PATCH_2 = 2,
    PATCH_3 = 3,
    PATCH_1 = 4,
    PATCH_4 = 5,
    PATCH_6 = 6,
    ANY_PATCH = 7,
    EVERY_PAGE = 9,
    TRIGGER_VALUE = 11,
    DOUBLE_FEED = 17,
    LAST = 34
};
using EnumEventsStdAnnotation = EnumEvent;
using EnumEventsStdCounter = EnumEvent;
using EnumEventsStdDelete = EnumEvent;
using EnumEventsStdDfReaction = EnumEvent;
using EnumEventsStdIntReaction = EnumEvent;
using EnumEventsStdOutput = EnumEvent;
using EnumEventsStdStreamCtrl = EnumEvent;

// The events that pause a scan are numbered on their own.
enum class EnumEventsStdScanPause : int32_t { NONE = 0, LAST = 12 };

// What a function key or a foot switch does.
enum class EnumFuncButtonQuickable : int32_t { NONE = 0, LAST = 34 };

// Filters and resolution

enum class EnumDropOutColor : int32_t { RED, GREEN, BLUE, LAST = BLUE };
enum class EnumFilterColor : int32_t { LAST = 8 };
enum class EnumFilterSide : int32_t { LAST = 2 };
enum class EnumFilterStream : int32_t { LAST = 2 };
enum class EnumResolution : int32_t { DPI_150, DPI_200, DPI_300, DPI_400, DPI_600, LAST = DPI_600 };

// Streams

enum class EnumStreamResolution : int32_t {
    DPI_150,
    DPI_200,
    DPI_300,
    DPI_400,
    DPI_600,
    SCAN_RESOLUTION, // whatever ProfileResolution::resMode selects
    DPI_75,
    DPI_100,
    DPI_240,
    LAST = DPI_240
};

enum class EnumCompression : int32_t {
    UNCOMPRESSED_BMP = 0,
    JPEG = 1,    // in a colour or grey stream
    GROUP_4 = 1, // in a bitonal stream
    UNCOMPRESSED_TIFF = 3,
    LAST = UNCOMPRESSED_TIFF
};

enum class EnumSubSampling : int32_t { YUV_444, YUV_422, YUV_420, YUV_422_ALTERNATE, LAST = YUV_422_ALTERNATE };

// The colour space into which the host converts colour images.
enum class EnumIccTarget : int32_t {
    NONE,
    SRGB,
    ADOBE_RGB,
    WIDE_GAMUT,
    ECI_RGB_V2,
    PRO_PHOTO_RGB,
    LAST = PRO_PHOTO_RGB
};

enum class EnumPixelFilter : int32_t { LAST = 2 };
enum class EnumExtendedBinarization : int32_t { LAST = 2 };
enum class EnumStreamControl : int32_t { AUTOMATIC = 3, LAST = AUTOMATIC };

// What becomes of the images that stream control did not choose. With 1 and 2 they are delivered all the same.
enum class EnumImageNotUsed : int32_t { DISCARD = 0, LAST = 2 };

enum class EnumStreamDetection : int32_t { LAST = 2 };
enum class EnumBaseStream : int32_t { LAST = 2 };

// Paper

enum class EnumPaperFormat : int32_t {
    LARGEST,
    A3,
    A4,
    A5,
    A6,
    A7,
    ISO_B4,
    ISO_B5,
    ISO_B6,
    ISO_B7,
    US_LEDGER,
    US_LEGAL,
    US_LETTER,
    US_EXECUTIVE,
    US_STATEMENT,
    USER_DEFINED,
    LAST = USER_DEFINED
};

enum class EnumThickness : int32_t { NORMAL = 0, LAST = 4 };
enum class EnumFeederMode : int32_t { LAST = 2 };
enum class EnumInputOrientation : int32_t { DEGREES_0, DEGREES_270, DEGREES_180, DEGREES_90, LAST = DEGREES_90 };
enum class EnumOutputImageOrientation : int32_t { PORTRAIT, LANDSCAPE, LAST = LANDSCAPE };
enum class EnumRotations : int32_t { LAST = 3 };

// Paper transport and detectors. "Df" is double feed and "Int" is integrity.

enum class EnumDfReaction : int32_t { STOP = 1, STOP_AND_WAIT = 2, LAST = 3 };
enum class EnumDfVerifications : int32_t { LAST = 3 };
enum class EnumDfSensor : int32_t { LAST = 3 };
enum class EnumScanSpeed : int32_t { LAST = 13 };
enum class EnumOutputHopperSensor : int32_t { LAST = 1 };
enum class EnumWorkingHeight : int32_t { LAST = 1 };
enum class EnumInputHopperDownAt : int32_t { LAST = 3 };
enum class EnumEjectMode : int32_t { LAST = 2 };
enum class EnumIntReaction : int32_t { LAST = 1 };
enum class EnumIntBlankPage : int32_t { OFF = 0, LAST = 2 };

// The sides on which patch codes or barcodes are read.
enum class EnumReadOn : int32_t { FRONT, BACK, BOTH, NONE, LAST = NONE };

enum class EnumBarcode : int32_t { LAST = 2 };
enum class EnumBarcode2DType : int32_t { LAST = 2 };
enum class EnumColorChannel : int32_t { LAST = 2 };

// Counters, annotations and interfacing

enum class EnumCounterMode : int32_t { CURRENT, NEXT, LAST = NEXT };
enum class EnumTransferredAsId : int32_t { LAST = 3 };
enum class EnumFont : int32_t { LAST = 2 };
enum class EnumReferenceEdge : int32_t { LAST = 3 };
enum class EnumNoPaperResponse : int32_t { LAST = 2 };

} // namespace kestra
