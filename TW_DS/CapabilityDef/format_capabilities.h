// The capabilities whose lists follow the pixel type or the camera side. Those two capabilities' adaptors tell them.
#pragma once

#include "TW_DS/CapabilityDef/enumeration_capability.h"

namespace kestra::twain {

class CapBitdepth final : public EnumerationCapability<Number> {
public:
    static constexpr TW_UINT16 NUMBER = ICAP_BITDEPTH;

    explicit CapBitdepth(const CapabilityContext& context);

    void pixelTypeChanged(Number pixelType);
};

class CapCompression final : public EnumerationCapability<Number> {
public:
    static constexpr TW_UINT16 NUMBER = ICAP_COMPRESSION;

    CapCompression(const CapabilityContext& context, Adaptor adaptor);

    void pixelTypeChanged(Number pixelType);
};

// Embedding is on offer for colour images, if the scanner holds an ICC profile for at least one side.
class CapIccProfile final : public EnumerationCapability<Number> {
public:
    static constexpr TW_UINT16 NUMBER = ICAP_ICCPROFILE;

    CapIccProfile(const CapabilityContext& context, Adaptor adaptor);

    // For colour, this also brings the profile's embedding flags in line with what the scanner holds.
    void pixelTypeChanged(Number pixelType);

    // The one last written.
    Number pixelType() const { return m_pixelType; }

private:
    Number m_pixelType = TWPT_BW;
};

// Only the bottom camera can be switched off.
class CapCameraEnabled final : public EnumerationCapability<Number> {
public:
    static constexpr TW_UINT16 NUMBER = CAP_CAMERAENABLED;

    CapCameraEnabled(const CapabilityContext& context, Adaptor adaptor);

    void cameraSideChanged(Number side);
};

} // namespace kestra::twain
