/*
 * Carries camera, duplex, resolution and ICC settings between TWAIN values and the scan profile.
 * Apart from the camera side, the values are worked out from the profile on each read and not kept
 * here. Pixel type and camera writes go through CameraManager, which switches the streams of the
 * addressed camera. Some writes reach further: a new pixel type is passed on to bit depth,
 * compression, ICC and JPEG pixel type, and duplex can move the camera side.
 */
#include "TW_DS/adaptors/camera_adaptors.h"

#include "TW_DS/CapabilityDef/capability_table.h"
#include "TW_DS/CapabilityDef/format_capabilities.h"
#include "TW_DS/adaptors/camera_manager.h"
#include "TW_DS/adaptors/code_table.h"
#include "TW_DS/configuration.h"
#include "TW_DS/log.h"

namespace kestra::twain {

namespace {

constexpr Coded<Stream> STREAM_BITS[] = {{1, Stream::Color}, {2, Stream::Gray}, {4, Stream::Bitonal}};
constexpr Number ALL_STREAM_BITS = 7;

constexpr Coded<EnumResolution> SCAN_RESOLUTIONS[] = {
    {150, EnumResolution::DPI_150}, {200, EnumResolution::DPI_200}, {300, EnumResolution::DPI_300},
    {400, EnumResolution::DPI_400}, {600, EnumResolution::DPI_600},
};
constexpr Number FALLBACK_DPI = 300;

constexpr Coded<EnumStreamResolution> STREAM_RESOLUTIONS[] = {
    {75, EnumStreamResolution::DPI_75},   {100, EnumStreamResolution::DPI_100}, {150, EnumStreamResolution::DPI_150},
    {200, EnumStreamResolution::DPI_200}, {240, EnumStreamResolution::DPI_240}, {300, EnumStreamResolution::DPI_300},
    {400, EnumStreamResolution::DPI_400}, {600, EnumStreamResolution::DPI_600},
};

// A scan resolution code outside the table counts as 300 dpi, both when it is read and as the
// limit for a stream.
Number scanResolution(const ProfileData& profile) {
    return valueOf(SCAN_RESOLUTIONS, profile.resolution.resMode).value_or(FALLBACK_DPI);
}

// Stream control counts too, so a back with its three stream switches off can still make duplex
// read as on.
bool deliversImages(const ProfileSide& side) {
    return side.enabledColor || side.enabledGray || side.enabledBitonal || side.enabledStreamControl;
}

} // namespace

TwainResult PixelTypeAdaptor::get(Number& value) {
    value = cameras().enabledPixelType({TWPT_RGB, TWPT_GRAY, TWPT_BW}).value_or(TWPT_BW);
    return success();
}

TwainResult PixelTypeAdaptor::set(const Number& value, Cause) {
    Number side = TWCS_BOTH;
    table().enumeration(CAP_CAMERASIDE).adaptor().get(side);
    logInfo("Enabling camera pt ", value, " side ", side);
    // Exclusive clears the streams of both sides, so TWPT_GRAY with TWCS_TOP leaves grey on the
    // front and the back without colour, grey or bitonal.
    cameras().enableCamera(CameraManager::cameraFor(value, side), CameraManager::Exclusive::Yes);

    table().get<CapBitdepth>().pixelTypeChanged(value);
    table().get<CapCompression>().pixelTypeChanged(value);
    table().get<CapIccProfile>().pixelTypeChanged(value);
    // JPEG addresses its camera by this one, and would otherwise go to streams that have just been switched off.
    table().enumeration(ICAP_JPEGPIXELTYPE).store(value);
    return success();
}

TwainResult CamSideAdaptor::set(const Number& value, Cause cause) {
    table().get<CapCameraEnabled>().cameraSideChanged(value);
    return StoreAdaptor::set(value, cause);
}

TwainResult CamEnabledAdaptor::get(Number& value) {
    value = cameras().isCameraEnabled(cameras().currentCamera());
    return success();
}

TwainResult CamEnabledAdaptor::set(const Number& value, Cause) {
    const Camera camera = cameras().currentCamera();
    if (value == 0)
        return cameras().disableCamera(camera) ? success() : NOT_NOW;
    cameras().enableCamera(camera, CameraManager::Exclusive::No);
    return success();
}

TwainResult DuplexAdaptor::get(Number& value) {
    value = deliversImages(profile().sides[BACK_SIDE]);
    return success();
}

TwainResult DuplexAdaptor::set(const Number& value, Cause) {
    ProfileSide& back = profile().sides[BACK_SIDE];
    const bool duplex = value != 0;
    // A write that changes nothing stops here, so it neither adds a stream nor moves the camera
    // side.
    if (duplex == deliversImages(back))
        return success();

    if (duplex) {
        cameras().enableCamera({cameras().negotiatedCamera().stream, CameraSide::Both}, CameraManager::Exclusive::No);
    } else {
        clearStreams(back);
        // clearStreams() leaves this switch alone, and while it is on the back would still count
        // as delivering images.
        back.enabledStreamControl = false;
    }
    if (configuration().duplexEnabledControlsCameraSide)
        moveCameraSide(duplex ? TWCS_BOTH : TWCS_TOP);
    return success();
}

void DuplexAdaptor::moveCameraSide(Number side) {
    logInfo("Duplex enabled sets camera side to ", side);
    EnumerationCapability<Number>& cameraSide = table().enumeration(CAP_CAMERASIDE);
    cameraSide.store(side);
    cameraSide.adaptor().set(side, Cause::Set);
}

TwainResult SideAdaptor::get(Number& value) {
    for (const auto [bit, stream] : STREAM_BITS) {
        if (streamSwitch(profile().sides[m_side], stream))
            value |= bit;
    }
    return success();
}

TwainResult SideAdaptor::set(const Number& value, Cause) {
    // Just the low three bits count, so 8 is refused for the front like 0, before any switch
    // changes. The back accepts both and loses all three streams.
    if (m_side == FRONT_SIDE && (value & ALL_STREAM_BITS) == 0)
        return BAD_VALUE;
    for (const auto [bit, stream] : STREAM_BITS)
        streamSwitch(profile().sides[m_side], stream) = (value & bit) != 0;
    return success();
}

TwainResult ResolutionAdaptor::get(Number& value) {
    value = scanResolution(profile());
    return success();
}

TwainResult ResolutionAdaptor::set(const Number& value, Cause) {
    return assign(profile().resolution.resMode, codeOf(SCAN_RESOLUTIONS, value), BAD_VALUE);
}

TwainResult ResolutionStreamAdaptor::get(Number& value) {
    // SCAN_RESOLUTION is not in the table, so a stream that follows the scan resolution reports
    // that one.
    value = valueOf(STREAM_RESOLUTIONS, m_resolution).value_or(scanResolution(profile()));
    return success();
}

TwainResult ResolutionStreamAdaptor::set(const Number& value, Cause cause) {
    const Number limit = scanResolution(profile());
    // With a scan resolution of 300, writing 300 makes the stream follow it, 200 is stored as its
    // own code, 400 gives NOT_NOW and 250 gives BAD_VALUE. A reset makes it follow whatever the
    // value.
    if (value == limit || cause == Cause::Reset) {
        m_resolution = EnumStreamResolution::SCAN_RESOLUTION;
        return success();
    }
    return value > limit ? NOT_NOW : assign(m_resolution, codeOf(STREAM_RESOLUTIONS, value), BAD_VALUE);
}

TwainResult IccAdaptor::get(Number& value) {
    const auto& [front, back] = profile().sides;
    const bool attached = front.color.attachIccProfile || back.color.attachIccProfile;
    value = attached && table().get<CapIccProfile>().pixelType() == TWPT_RGB ? TWIC_EMBED : TWIC_NONE;
    return success();
}

TwainResult IccAdaptor::set(const Number& value, Cause cause) {
    // Without colour there is nothing to attach, so the write succeeds and leaves the profile
    // alone.
    if (table().get<CapIccProfile>().pixelType() != TWPT_RGB)
        return success();
    const bool available[SIDE_COUNT] = {scanner().IsIccFront() != 0, scanner().IsIccBack() != 0};
    for (const size_t side : {FRONT_SIDE, BACK_SIDE}) {
        // A side without a profile in the scanner keeps its flag, except on a reset, which writes
        // both sides.
        if (available[side] || cause == Cause::Reset)
            profile().sides[side].color.attachIccProfile = value == TWIC_EMBED;
    }
    return success();
}

} // namespace kestra::twain
