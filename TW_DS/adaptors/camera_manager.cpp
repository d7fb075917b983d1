/*
 * Works out which camera a capability addresses and reads or changes the stream switches behind
 * it. A camera is a stream and a side: sidesOf() picks the profile sides and streamSwitch() the
 * field in each, and both reading and switching rest on these two. A camera chosen through the
 * file system comes before the one that the capabilities' stored values describe.
 */
#include "TW_DS/adaptors/camera_manager.h"

#include "TW_DS/CapabilityDef/capability_table.h"
#include "TW_DS/log.h"
#include "TW_DS/scanner/source_profile.h"

#include <algorithm>

namespace kestra::twain {

Camera CameraManager::cameraFor(Number pixelType, Number side) {
    // Any pixel type other than black-and-white and grey counts as colour, and any side other than
    // top and bottom as both.
    return {pixelType == TWPT_BW     ? Stream::Bitonal
            : pixelType == TWPT_GRAY ? Stream::Gray
                                     : Stream::Color,
            side == TWCS_TOP      ? CameraSide::Top
            : side == TWCS_BOTTOM ? CameraSide::Bottom
                                  : CameraSide::Both};
}

std::span<ProfileSide> CameraManager::sidesOf(Camera camera) const {
    const std::span<ProfileSide> sides = m_context.profiles.profile().sides;
    if (camera.side == CameraSide::Both)
        return sides;
    return sides.subspan(camera.side == CameraSide::Top ? FRONT_SIDE : BACK_SIDE, 1);
}

bool CameraManager::isCameraEnabled(Camera camera) const {
    return std::ranges::all_of(sidesOf(camera), [&](ProfileSide& side) { return streamSwitch(side, camera.stream); });
}

bool CameraManager::isAnyEnabled(Stream stream) const {
    return isCameraEnabled({stream, CameraSide::Top}) || isCameraEnabled({stream, CameraSide::Bottom});
}

std::optional<Number> CameraManager::enabledPixelType(std::initializer_list<Number> candidates) const {
    // With colour on the front alone and grey on both sides, {TWPT_RGB, TWPT_GRAY} gives grey: the
    // first pass asks for both sides, and just the second settles for one.
    for (const Number pixelType : candidates) {
        if (isCameraEnabled(cameraFor(pixelType, TWCS_BOTH)))
            return pixelType;
    }
    for (const Number pixelType : candidates) {
        if (isAnyEnabled(cameraFor(pixelType, TWCS_BOTH).stream))
            return pixelType;
    }
    return std::nullopt;
}

void CameraManager::enableCamera(Camera camera, Exclusive exclusive) {
    // Both sides are cleared even if the camera has just one, but enabledStreamControl stays as it
    // is.
    if (exclusive == Exclusive::Yes)
        std::ranges::for_each(m_context.profiles.profile().sides, clearStreams);
    setCameraEnabled(camera, true);
}

bool CameraManager::disableCamera(Camera camera) {
    std::vector<Camera> remaining;
    for (const Camera other : CAMERAS) {
        // A camera of both sides takes its stream off each side, so the single-side cameras of
        // that stream cannot count as remaining.
        if (other == camera || (camera.side == CameraSide::Both && other.stream == camera.stream))
            logDebug("Looping camera ", other.number());
        else
            remaining.push_back(other);
    }
    for (const Camera other : remaining)
        logDebug("Remaining cameras ", other.number());
    logDebug("Cameras ", CAMERAS.size() - remaining.size(), " new_camera ", remaining.size());

    for (const Camera other : remaining) {
        const bool enabled = isCameraEnabled(other);
        logTrace("Camera ", other.number(), " is ", enabled);
        if (enabled) {
            // One other enabled camera is enough, and it must be found before the switch changes.
            setCameraEnabled(camera, false);
            return true;
        }
    }
    logDebug("There is no other active camera");
    return false;
}

Camera CameraManager::currentCamera(ByPixelType by) const {
    const std::optional<Camera> chosen = m_context.host.fileSystemCamera();
    return chosen ? *chosen : negotiatedCamera(by);
}

Camera CameraManager::negotiatedCamera(ByPixelType by) const {
    const CapabilityTable& table = m_context.table;
    Number pixelType = table.storedNumber(ICAP_PIXELTYPE);
    const Number side = table.storedNumber(CAP_CAMERASIDE);
    const Number compression = table.storedNumber(ICAP_COMPRESSION);
    const Number jpegPixelType = table.storedNumber(ICAP_JPEGPIXELTYPE);
    logDebug("Pixeltype ", pixelType, ", compression ", compression, ", cameraside ", side, ", jpegpixel ",
             jpegPixelType);
    // With TWPT_BW and a JPEG pixel type of TWPT_GRAY stored, JPEG compression leads to the grey
    // stream for Jpeg and to the bitonal one for Plain.
    if (compression == TWCP_JPEG && by == ByPixelType::Jpeg)
        pixelType = jpegPixelType;
    logDebug("final is: Pixeltype ", pixelType, ", compression ", compression, ", cameraside ", side);
    return cameraFor(pixelType, side);
}

void CameraManager::setCameraEnabled(Camera camera, bool enabled) {
    for (ProfileSide& side : sidesOf(camera))
        streamSwitch(side, camera.stream) = enabled;
}

bool& streamSwitch(ProfileSide& side, Stream stream) {
    // The result refers to the field inside `side`, so a write through it changes the profile, and
    // it must not outlive that side.
    return stream == Stream::Color  ? side.enabledColor
           : stream == Stream::Gray ? side.enabledGray
                                    : side.enabledBitonal;
}

void clearStreams(ProfileSide& side) {
    side.enabledColor = side.enabledGray = side.enabledBitonal = false;
}

} // namespace kestra::twain
