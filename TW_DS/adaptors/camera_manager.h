#pragma once

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/CapabilityDef/item_type.h"
#include "profile/profile_data.h"

#include <initializer_list>
#include <span>

namespace kestra::twain {

// Translates between TWAIN's cameras and the profile's stream switches, and tells which camera a capability addresses.
// It has no state of its own.
class CameraManager {
public:
    enum class Exclusive { No, Yes };

    // Which of the two counts while the compression is JPEG.
    enum class ByPixelType { Plain, Jpeg };

    explicit CameraManager(const CapabilityContext& context) : m_context(context) {}

    static Camera cameraFor(Number pixelType, Number side);

    // What a write through the camera changes. A read takes the first of them.
    std::span<ProfileSide> sidesOf(Camera camera) const;

    // A camera of both sides is enabled when both of its streams are.
    bool isCameraEnabled(Camera camera) const;
    bool isAnyEnabled(Stream stream) const;

    // The first of the candidates that is enabled on both sides, or else the first that is enabled on one.
    std::optional<Number> enabledPixelType(std::initializer_list<Number> candidates) const;

    void enableCamera(Camera camera, Exclusive exclusive);

    // False, with nothing changed, unless another camera stays enabled.
    bool disableCamera(Camera camera);

    // The camera that was chosen through DAT_FILESYSTEM, or else the negotiated one.
    Camera currentCamera(ByPixelType by = ByPixelType::Jpeg) const;

    // This goes by the capabilities' stored values, not their live ones. That is how an application addresses the
    // bitonal stream while the colour stream is on as well.
    Camera negotiatedCamera(ByPixelType by = ByPixelType::Jpeg) const;

private:
    void setCameraEnabled(Camera camera, bool enabled);

    const CapabilityContext& m_context;
};

// The profile's switch for one stream of a side.
bool& streamSwitch(ProfileSide& side, Stream stream);

// Switches off the colour, grey and bitonal stream.
void clearStreams(ProfileSide& side);

} // namespace kestra::twain
