/*
 * Translates compression, JPEG quality, subsampling and JPEG pixel type into the fields of the
 * streams that the addressed camera covers. A compression fits just certain file formats, so
 * writing one first moves the stored format, and for Group 4 the pixel type too, unless the camera
 * was chosen through the file system. The code is then written to each side of the camera. Quality
 * and subsampling depend on the stored compression and on the camera's stream, but accept a reset
 * even while the compression is not JPEG.
 */
#include "TW_DS/adaptors/compression_adaptors.h"

#include "TW_DS/CapabilityDef/capability_table.h"
#include "TW_DS/CapabilityDef/format_capabilities.h"
#include "TW_DS/adaptors/camera_manager.h"
#include "TW_DS/adaptors/code_table.h"
#include "TW_DS/log.h"
#include "TW_DS/twain/names.h"

namespace kestra::twain {

namespace {

using ByPixelType = CameraManager::ByPixelType;

// The value was taken, and the file format or the pixel type moved with it.
constexpr TwainResult FORMAT_CHANGED{TWRC_CHECKSTATUS, TWCC_CAPSEQERROR};

// What the log shows for a code that TWAIN has no value for.
constexpr Number UNKNOWN_VALUE = 0xFFFF;

constexpr Number BEST_QUALITY = 100;
constexpr Coded<Number> QUALITY_NAMES[] = {{TWJQ_LOW, 50}, {TWJQ_MEDIUM, 75}, {TWJQ_HIGH, BEST_QUALITY}};

// TWJS_422 stands in two rows: writing it stores YUV_422, the first match, while both codes read
// back as TWJS_422.
constexpr Coded<EnumSubSampling> SUBSAMPLINGS[] = {
    {TWJS_444YCBCR, EnumSubSampling::YUV_444},
    {TWJS_422, EnumSubSampling::YUV_422},
    {TWJS_420, EnumSubSampling::YUV_420},
    {TWJS_422, EnumSubSampling::YUV_422_ALTERNATE},
};

// By file format.
constexpr Coded<EnumCompression> UNCOMPRESSED[] = {
    {TWFF_BMP, EnumCompression::UNCOMPRESSED_BMP},
    {TWFF_TIFF, EnumCompression::UNCOMPRESSED_TIFF},
};

// Each kind of stream has one way of being compressed, in one file format.
struct Compressed {
    Number compression;
    Number format;
    EnumCompression code;
};

constexpr Compressed compressedForm(Stream stream) {
    if (stream == Stream::Bitonal)
        return {TWCP_GROUP4, TWFF_TIFF, EnumCompression::GROUP_4};
    return {TWCP_JPEG, TWFF_JFIF, EnumCompression::JPEG};
}

EnumCompression& compressionOf(ProfileSide& side, Stream stream) {
    return stream == Stream::Color  ? side.color.compression
           : stream == Stream::Gray ? side.gray.compression
                                    : side.bitonal.compression;
}

// BAD_VALUE means that the stream cannot have this compression in any format, NOT_NOW that another
// file format is needed. Group 4 on a colour stream gives BAD_VALUE; JPEG on a grey stream with
// TWFF_TIFF, or TWCP_NONE with TWFF_JFIF, gives NOT_NOW.
TwainResult writeCompression(EnumCompression& field, Stream stream, Number compression, Number format) {
    if (compression == TWCP_NONE)
        return assign(field, codeOf(UNCOMPRESSED, format), NOT_NOW);
    const Compressed form = compressedForm(stream);
    if (compression != form.compression)
        return BAD_VALUE;
    if (format != form.format)
        return NOT_NOW;
    field = form.code;
    return success();
}

// Not for the bitonal stream.
int& jpegQualityOf(ProfileSide& side, Stream stream) {
    return stream == Stream::Color ? side.color.jpegQuality : side.gray.jpegQuality;
}

bool isJpeg(const CapabilityTable& table) {
    return table.enumeration(ICAP_COMPRESSION).loggedStoredValue() == TWCP_JPEG;
}

} // namespace

TwainResult CompressionAdaptor::get(Number& value) {
    // This answer stands for TWFF_BMP and for a bitonal stream under TWFF_JFIF, which return
    // without a look at the profile's code.
    value = TWCP_NONE;
    const Number format = table().storedNumber(ICAP_IMAGEFILEFORMAT);
    if (format == TWFF_BMP)
        return success();
    const Camera camera = cameras().currentCamera(format == TWFF_JFIF ? ByPixelType::Jpeg : ByPixelType::Plain);
    if (format == TWFF_JFIF && camera.stream == Stream::Bitonal)
        return success();

    const EnumCompression code = compressionOf(cameras().sidesOf(camera).front(), camera.stream);
    if (valueOf(UNCOMPRESSED, code))
        return success();
    const Compressed form = compressedForm(camera.stream);
    value = code == form.code ? form.compression : UNKNOWN_VALUE;
    return code == form.code ? success() : NOT_NOW;
}

TwainResult CompressionAdaptor::set(const Number& value, Cause) {
    // An application that chooses its cameras through the file system sets each one's format itself.
    const bool adjusted = !host().fileSystemCamera() && adjustFormat(value);

    // adjustFormat() may have changed the format, the pixel type or both, so format and camera are
    // looked up after it.
    const Number format = table().storedNumber(ICAP_IMAGEFILEFORMAT);
    const Camera camera = cameras().currentCamera(value == TWCP_JPEG ? ByPixelType::Jpeg : ByPixelType::Plain);
    for (ProfileSide& side : cameras().sidesOf(camera)) {
        const TwainResult result = writeCompression(compressionOf(side, camera.stream), camera.stream, value, format);
        // The outcome depends on the stream, value and format, which are the same for each side,
        // so a refusal comes at the first side and nothing is half written.
        if (result.failed())
            return result;
    }
    return adjusted ? FORMAT_CHANGED : success();
}

// Tells whether anything had to move. A format that the application's constraint rules out stays as it is, and the
// compression is then refused.
bool CompressionAdaptor::adjustFormat(Number compression) {
    EnumerationCapability<Number>& formats = table().enumeration(ICAP_IMAGEFILEFORMAT);
    const Number format = formats.storedValue();
    Number pixelType = TWPT_BW;
    table().enumeration(ICAP_PIXELTYPE).adaptor().get(pixelType);
    logInfo("Format: ", format, ", pixeltype ", pixelType, ", compression ", compression);

    if (compression == TWCP_GROUP4)
        return adjustForGroup4(format, pixelType);
    const bool jpeg = compression == TWCP_JPEG;
    // JPEG needs TWFF_JFIF, and any other compression that gets here needs a different format:
    // TWCP_JPEG under TWFF_TIFF moves to TWFF_JFIF, TWCP_NONE under TWFF_JFIF moves to TWFF_BMP,
    // and TWCP_NONE under TWFF_TIFF stays.
    const bool fits = jpeg ? format == TWFF_JFIF : format != TWFF_JFIF;
    if (!fits)
        formats.selectStoredValue(jpeg ? TWFF_JFIF : TWFF_BMP);
    return !fits;
}

bool CompressionAdaptor::adjustForGroup4(Number format, Number pixelType) {
    if (format == TWFF_TIFF && pixelType == TWPT_BW) {
        logInfo("nothing changed");
        return false;
    }
    if (format != TWFF_TIFF) {
        const TwainResult result = table().enumeration(ICAP_IMAGEFILEFORMAT).selectStoredValue(TWFF_TIFF);
        logInfo("Set imformat ", twrcName(result.code));
    }
    if (pixelType != TWPT_BW) {
        EnumerationCapability<Number>& pixelTypes = table().enumeration(ICAP_PIXELTYPE);
        // The stored value is what picks the camera in set() afterwards, and the adaptor carries
        // the change to the profile.
        pixelTypes.store(TWPT_BW);
        const TwainResult result = pixelTypes.adaptor().set(TWPT_BW, Cause::Set);
        logInfo("Set ptype ", twrcName(result.code));
        // That has replaced our own capability's list.
        table().enumeration(ICAP_COMPRESSION).store(TWCP_GROUP4);
    }
    return true;
}

TwainResult JpegQualityAdaptor::validate(Number& value) {
    // set() writes the number as it is, so names are turned into numbers here: TWJQ_MEDIUM becomes
    // 75, while 80 passes unchanged.
    value = codeOf(QUALITY_NAMES, value).value_or(value);
    return value == TWJQ_UNKNOWN ? BAD_VALUE : success();
}

TwainResult JpegQualityAdaptor::get(Number& value) {
    if (!isJpeg(table())) {
        // Any compression but JPEG reports 100, whatever the profile's quality fields hold.
        value = BEST_QUALITY;
        return success();
    }
    const Camera camera = cameras().currentCamera();
    // jpegQualityOf() would give the grey field for a bitonal stream, so that stream is turned
    // away first.
    if (camera.stream == Stream::Bitonal)
        return NOT_NOW;
    value = jpegQualityOf(cameras().sidesOf(camera).front(), camera.stream);
    return success();
}

TwainResult JpegQualityAdaptor::set(const Number& value, Cause cause) {
    if (cause != Cause::Reset && !isJpeg(table()))
        return NOT_NOW;
    const Camera camera = cameras().currentCamera();
    if (camera.stream == Stream::Bitonal)
        return NOT_NOW;
    for (ProfileSide& side : cameras().sidesOf(camera))
        jpegQualityOf(side, camera.stream) = static_cast<int>(value);
    return success();
}

TwainResult JpegSubsamplingAdaptor::get(Number& value) {
    const Camera camera = cameras().currentCamera();
    if (camera.stream != Stream::Color)
        return NOT_NOW;
    // assign() leaves the value alone if the code is not in the table, so UNKNOWN_VALUE is put
    // there first.
    value = UNKNOWN_VALUE;
    return assign(value, valueOf(SUBSAMPLINGS, cameras().sidesOf(camera).front().color.subSampling), OPERATION_ERROR);
}

TwainResult JpegSubsamplingAdaptor::set(const Number& value, Cause cause) {
    if (cause != Cause::Reset && !isJpeg(table()))
        return NOT_NOW;
    const Camera camera = cameras().currentCamera();
    if (camera.stream != Stream::Color)
        return NOT_NOW;
    TwainResult result = success();
    // The lookup is the same for each side, so the last result holds for all of them; a value
    // outside the table changes none.
    for (ProfileSide& side : cameras().sidesOf(camera))
        result = assign(side.color.subSampling, codeOf(SUBSAMPLINGS, value), OPERATION_ERROR);
    return result;
}

bool JpegSubsamplingAdaptor::isUnavailable() {
    // A grey or bitonal stream on one side is enough to rule subsampling out, even if colour is on
    // as well.
    return !isJpeg(table()) || cameras().isAnyEnabled(Stream::Gray) || cameras().isAnyEnabled(Stream::Bitonal);
}

TwainResult JpegPixelTypeAdaptor::get(Number& value) {
    // Colour comes before grey, and with neither enabled on any side the answer is NOT_NOW.
    return assign(value, cameras().enabledPixelType({TWPT_RGB, TWPT_GRAY}), NOT_NOW);
}

TwainResult JpegPixelTypeAdaptor::set(const Number& value, Cause) {
    const Number side = table().enumeration(CAP_CAMERASIDE).loggedStoredValue();
    cameras().enableCamera(CameraManager::cameraFor(value, side), CameraManager::Exclusive::Yes);
    table().get<CapIccProfile>().pixelTypeChanged(value);
    return success();
}

bool JpegPixelTypeAdaptor::isUnavailable() {
    return cameras().isAnyEnabled(Stream::Bitonal);
}

} // namespace kestra::twain
