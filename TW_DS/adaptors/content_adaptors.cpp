#include "TW_DS/adaptors/content_adaptors.h"

#include "TW_DS/adaptors/camera_manager.h"
#include "TW_DS/adaptors/code_table.h"

#include <algorithm>

namespace kestra::twain {

namespace {

// The capability has 1 and 2 the other way round.
constexpr Coded<EnumImageNotUsed> UNUSED_IMAGE_HANDLINGS[] = {
    {0, EnumImageNotUsed::DISCARD},
    {1, EnumImageNotUsed{2}},
    {2, EnumImageNotUsed{1}},
};

bool detectsColor(const ProfileSide& side) {
    return side.enabledStreamControl && side.streamControl.defaultStream == EnumStreamControl::AUTOMATIC;
}

void chooseDefaultStream(ProfileSide& side, bool automatic) {
    side.streamControl.defaultStream = automatic ? EnumStreamControl::AUTOMATIC : EnumStreamControl{0};
}

} // namespace

int32_t& BlankPageAdaptor::minimumSize(const ProfileSide& side) {
    return m_minimumSizes[&side == &profile().sides[FRONT_SIDE] ? FRONT_SIDE : BACK_SIDE];
}

// Without a size the profile's switch decides, which a fetched profile or another capability may have moved.
TwainResult BlankPageAdaptor::get(Number& value) {
    const ProfileSide& side = cameras().sidesOf(cameras().currentCamera()).front();
    if (minimumSize(side) > 0)
        value = minimumSize(side);
    else
        value = side.enabledBlankPageDetection ? TWBP_AUTO : TWBP_DISABLE;
    return success();
}

TwainResult BlankPageAdaptor::set(const Number& value, Cause) {
    for (ProfileSide& side : cameras().sidesOf(cameras().currentCamera())) {
        minimumSize(side) = value < 0 ? TWBP_DISABLE : static_cast<int32_t>(value);
        side.enabledBlankPageDetection = value == TWBP_AUTO;
    }
    host().setMinimumSizes(m_minimumSizes[FRONT_SIDE], m_minimumSizes[BACK_SIDE]);
    return success();
}

TwainResult BlankPageDelete::get(Number& value) {
    value = m_detection.deleteThres;
    return success();
}

TwainResult BlankPageDelete::set(const Number& value, Cause) {
    if (value > m_detection.markThres)
        return BAD_VALUE;
    m_detection.deleteThres = static_cast<int>(value);
    return success();
}

TwainResult ColorDetectionMode::get(Number& value) {
    value = m_kind == Kind::Enable ? m_side.enabledStreamControl : detectsColor(m_side);
    return success();
}

TwainResult ColorDetectionMode::set(const Number& value, Cause) {
    const bool on = value != 0;
    if (m_kind == Kind::AutomaticActive)
        chooseDefaultStream(m_side, on);
    m_side.enabledStreamControl = on;
    if (on)
        clearStreams(m_side);
    return success();
}

TwainResult ColorDetectionAutomatic::get(Number& value) {
    value = std::ranges::any_of(cameras().sidesOf(cameras().currentCamera()), detectsColor);
    return success();
}

TwainResult ColorDetectionAutomatic::set(const Number& value, Cause) {
    for (ProfileSide& side : cameras().sidesOf(cameras().currentCamera()))
        applyToSide(side, value != 0);
    return success();
}

void ColorDetectionAutomatic::applyToSide(ProfileSide& side, bool on) {
    chooseDefaultStream(side, on);
    // Switching off brings back a plain colour stream, but only where stream control had taken its place.
    if (on || side.enabledStreamControl) {
        clearStreams(side);
        side.enabledColor = !on;
    }
    side.enabledStreamControl = on;
    ProfileStreamControl& control = side.streamControl;
    control.backgroundColored = control.anyColor = control.unsafeBinarization = EnumStreamDetection{on};
}

TwainResult ColorDetectionHandling::get(Number& value) {
    value = valueOf(UNUSED_IMAGE_HANDLINGS, m_control.imageNotUsed).value_or(0);
    return success();
}

TwainResult ColorDetectionHandling::set(const Number& value, Cause) {
    m_control.imageNotUsed = codeOf(UNUSED_IMAGE_HANDLINGS, value).value_or(EnumImageNotUsed::DISCARD);
    return success();
}

} // namespace kestra::twain
