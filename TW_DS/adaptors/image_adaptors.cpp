#include "TW_DS/adaptors/image_adaptors.h"

#include "TW_DS/CapabilityDef/capability_table.h"
#include "TW_DS/CapabilityDef/value_list.h"
#include "TW_DS/adaptors/camera_manager.h"
#include "TW_DS/adaptors/code_table.h"

#include <cmath>
#include <utility>

namespace kestra::twain {

namespace {

constexpr Number SCALE_MINIMUM = -1000;
constexpr Number SCALE_STEP = 20;

constexpr float GAMMA_UNIT = 100;

constexpr Coded<EnumDropOutColor> CHANNELS[] = {
    {TWFT_RED, EnumDropOutColor::RED},
    {TWFT_GREEN, EnumDropOutColor::GREEN},
    {TWFT_BLUE, EnumDropOutColor::BLUE},
};

constexpr bool ProfileFilterSettings::*ERASE_FILTER_SWITCHES[] = {
    &ProfileFilterSettings::enableEraseFilter1,
    &ProfileFilterSettings::enableEraseFilter2,
    &ProfileFilterSettings::enableEraseFilter3,
};

// None unless the current camera is a bitonal one.
std::span<ProfileSide> bitonalSides(const CameraManager& cameras) {
    const Camera camera = cameras.currentCamera();
    return camera.stream == Stream::Bitonal ? cameras.sidesOf(camera) : std::span<ProfileSide>();
}

} // namespace

TwainResult ScaleAdaptor::get(Number& value) {
    value = m_field * SCALE_STEP + SCALE_MINIMUM;
    return success();
}

TwainResult ScaleAdaptor::set(const Number& value, Cause) {
    m_field = static_cast<int>((value - SCALE_MINIMUM) / SCALE_STEP);
    return success();
}

TwainResult GammaAdaptor::get(float& value) {
    value = static_cast<float>(profile().imagePresets.gammaGreen) / GAMMA_UNIT;
    return success();
}

TwainResult GammaAdaptor::set(const float& value, Cause) {
    ProfileImagePresettings& presets = profile().imagePresets;
    presets.enableImageAdjustment = true;
    // To the nearest, because 2.2 arrives as 2.199997.
    presets.gammaRed = presets.gammaGreen = presets.gammaBlue = static_cast<int>(std::lround(value * GAMMA_UNIT));
    return success();
}

TwainResult BitonalReductionAdaptor::get(Number& value) {
    const std::span<ProfileSide> sides = bitonalSides(cameras());
    if (sides.empty())
        return NOT_NOW;
    value = sides.front().bitonal.disableDynamic ? TWBR_THRESHOLD : TWBR_DYNAMICTHRESHOLD;
    return success();
}

TwainResult BitonalReductionAdaptor::set(const Number& value, Cause) {
    const std::span<ProfileSide> sides = bitonalSides(cameras());
    for (ProfileSide& side : sides)
        side.bitonal.disableDynamic = value == TWBR_THRESHOLD;
    return sides.empty() ? NOT_NOW : success();
}

bool BitonalReductionAdaptor::isUnavailable() {
    return !cameras().isAnyEnabled(Stream::Bitonal);
}

TwainResult BitonalThreshAdaptor::get(Number& value) {
    const std::span<ProfileSide> sides = bitonalSides(cameras());
    if (sides.empty())
        return NOT_NOW;
    value = sides.front().bitonal.brightness;
    return success();
}

TwainResult BitonalThreshAdaptor::set(const Number& value, Cause) {
    if (table().storedNumber(ICAP_BITDEPTHREDUCTION) != TWBR_THRESHOLD)
        return NOT_NOW;
    const std::span<ProfileSide> sides = bitonalSides(cameras());
    for (ProfileSide& side : sides)
        side.bitonal.brightness = static_cast<int>(value);
    return sides.empty() ? NOT_NOW : success();
}

bool BitonalThreshAdaptor::isUnavailable() {
    return !cameras().isAnyEnabled(Stream::Bitonal);
}

TwainResult ImageFilterAdaptor::get(Number& value) {
    value = profile().imagePresets.enableMoireFilter ? TWIF_LOWPASS : TWIF_NONE;
    return success();
}

TwainResult ImageFilterAdaptor::set(const Number& value, Cause) {
    profile().imagePresets.enableMoireFilter = value == TWIF_LOWPASS;
    return success();
}

TwainResult ChannelSeparateAdaptor::getValues(std::vector<Number>& values) {
    const ProfileFilterSettings& filters = profile().filterSettings;
    if (!filters.enableDropOut)
        return success();
    const std::optional<Number> channel = valueOf(CHANNELS, filters.dropOut);
    if (!channel)
        return BAD_VALUE;
    values = {*channel};
    return success();
}

TwainResult ChannelSeparateAdaptor::setValues(const std::vector<Number>& values) {
    ProfileFilterSettings& filters = profile().filterSettings;
    filters.enableDropOut = !values.empty() && !contains(values, TWFT_NONE);
    for (const Number value : values)
        filters.dropOut = codeOf(CHANNELS, value).value_or(filters.dropOut);

    TwainResult result = success();
    for (const auto filterSwitch : ERASE_FILTER_SWITCHES) {
        if (std::exchange(filters.*filterSwitch, false))
            result = CHECK_STATUS;
    }
    return result;
}

bool& DropOutEnableAdaptor::filterSwitch() const {
    return profile().filterSettings.*ERASE_FILTER_SWITCHES[m_filter];
}

TwainResult DropOutEnableAdaptor::get(Number& value) {
    value = filterSwitch();
    return success();
}

TwainResult DropOutEnableAdaptor::set(const Number& value, Cause) {
    filterSwitch() = value != 0;
    return std::exchange(profile().filterSettings.enableDropOut, false) ? CHECK_STATUS : success();
}

TwainResult ColorAdaptor::get(Number& value) {
    value = Number{m_color.b} << 16 | Number{m_color.g} << 8 | (m_color.r & 0xFFFFFF);
    return success();
}

TwainResult ColorAdaptor::set(const Number& value, Cause) {
    m_color = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16)};
    return success();
}

} // namespace kestra::twain
