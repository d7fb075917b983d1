/*
 * Keeps the offered bit depths, compressions, ICC choices and camera switch in step with the pixel
 * type or camera side. Each change handler replaces the lists for good. Since replaceLists makes
 * the first entry both the default and the stored value, the order of the entries decides what a
 * change selects.
 */
#include "TW_DS/CapabilityDef/format_capabilities.h"

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/scanner/source_profile.h"

namespace kestra::twain {

namespace {

constexpr Number BITONAL_DEPTH = 1;
constexpr Number GRAY_DEPTH = 8;
constexpr Number COLOR_DEPTH = 24;

} // namespace

CapBitdepth::CapBitdepth(const CapabilityContext& context)
    : EnumerationCapability(context, item::UINT16, CONSTRAINABLE, {BITONAL_DEPTH, GRAY_DEPTH, COLOR_DEPTH}, COLOR_DEPTH,
                            nullptr) {}

void CapBitdepth::pixelTypeChanged(Number pixelType) {
    // A single entry, so the pixel type fixes the depth: TWPT_GRAY leaves just 8, and a type that
    // is neither of the two tested gets 24.
    replaceLists({pixelType == TWPT_BW ? BITONAL_DEPTH : pixelType == TWPT_GRAY ? GRAY_DEPTH : COLOR_DEPTH});
}

CapCompression::CapCompression(const CapabilityContext& context, Adaptor adaptor)
    : EnumerationCapability(context, item::UINT16, SETTABLE, {TWCP_NONE, TWCP_GROUP4, TWCP_JPEG}, TWCP_NONE,
                            std::move(adaptor)) {}

void CapCompression::pixelTypeChanged(Number pixelType) {
    // TWCP_NONE stays first, or a change of pixel type would switch compression on. Group 4 codes
    // bitonal images only.
    replaceLists({TWCP_NONE, pixelType == TWPT_BW ? TWCP_GROUP4 : TWCP_JPEG});
}

CapIccProfile::CapIccProfile(const CapabilityContext& context, Adaptor adaptor)
    : EnumerationCapability(context, item::UINT16, CONSTRAINABLE, {TWIC_NONE, TWIC_EMBED}, TWIC_NONE,
                            std::move(adaptor)) {}

void CapIccProfile::pixelTypeChanged(Number pixelType) {
    const bool hasFront = context().scanner.IsIccFront() != 0;
    const bool hasBack = context().scanner.IsIccBack() != 0;
    m_pixelType = pixelType;
    if (pixelType == TWPT_RGB && (hasFront || hasBack))
        replaceLists({TWIC_NONE, TWIC_EMBED});
    else
        replaceLists({TWIC_NONE});

    // replaceLists has just stored TWIC_NONE, so a profile that embeds on either side needs
    // TWIC_EMBED stored again. If only the front has an ICC profile, the flags become true and
    // false. If neither side has one, both flags go false and store refuses the value, which is
    // not on offer.
    auto& [front, back] = context().profiles.profile().sides;
    if (pixelType == TWPT_RGB && (front.color.attachIccProfile || back.color.attachIccProfile)) {
        front.color.attachIccProfile = hasFront;
        back.color.attachIccProfile = hasBack;
        store(TWIC_EMBED);
    }
}

CapCameraEnabled::CapCameraEnabled(const CapabilityContext& context, Adaptor adaptor)
    : EnumerationCapability(context, item::STRICT_BOOL, CONSTRAINABLE, {true, false}, true, std::move(adaptor)) {}

void CapCameraEnabled::cameraSideChanged(Number side) {
    // True comes first in both lists, so a change of side also stores true, even if the camera was
    // switched off before.
    if (side == TWCS_BOTTOM)
        replaceLists({true, false});
    else
        replaceLists({true});
}

} // namespace kestra::twain
