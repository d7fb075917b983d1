#include "api/images/target_profiles.h"

#include "api/images/lcms_handles.h"

#include <iterator>
#include <new>

namespace kestra::api {
namespace {

// A parametric curve in the numbering of Little CMS: type 1 is x^g; type 4 is (ax + b)^g from d on and cx below.
struct Curve {
    int type;
    double parameters[5]; // g, a, b, c, d
};

struct ColorSpace {
    const char* description;
    cmsCIExyY white;
    cmsCIExyYTRIPLE primaries;
    Curve curve;
};

constexpr cmsCIExyY D50{0.3457, 0.3585, 1};
constexpr cmsCIExyY D65{0.3127, 0.3290, 1};

constexpr Curve SRGB_CURVE{4, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}};
constexpr Curve L_STAR{4, {3, 1 / 1.16, 0.16 / 1.16, 2700.0 / 24389, 0.08}};
constexpr Curve GAMMA_2_2{1, {563.0 / 256}};
constexpr Curve GAMMA_1_8{1, {1.8}};

// In the order of EnumIccTarget.
constexpr ColorSpace TARGETS[] = {
    {"sRGB IEC61966-2.1", D65, {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}}, SRGB_CURVE},
    {"Adobe RGB (1998)", D65, {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, GAMMA_2_2},
    {"WideGamut", D50, {{0.7347, 0.2653, 1}, {0.1152, 0.8264, 1}, {0.1566, 0.0177, 1}}, GAMMA_2_2},
    {"eciRGB v2", D50, {{0.67, 0.33, 1}, {0.21, 0.71, 1}, {0.14, 0.08, 1}}, L_STAR},
    {"ProPhoto RGB", D50, {{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}}, GAMMA_1_8},
};

// The table is sound, so Little CMS can only fail for want of memory.
template <class Result>
Result checked(Result result) {
    if (!result)
        throw std::bad_alloc();
    return result;
}

} // namespace

std::vector<uint8_t> targetProfile(EnumIccTarget target) {
    const uint32_t index = static_cast<uint32_t>(target) - static_cast<uint32_t>(EnumIccTarget::SRGB);
    const ColorSpace& space = TARGETS[index < std::size(TARGETS) ? index : 0];

    const IccCurve curve(checked(cmsBuildParametricToneCurve(nullptr, space.curve.type, space.curve.parameters)));
    cmsToneCurve* const curves[] = {curve.get(), curve.get(), curve.get()};
    const IccProfile profile(checked(cmsCreateRGBProfile(&space.white, &space.primaries, curves)));

    const IccText description(checked(cmsMLUalloc(nullptr, 1)));
    checked(cmsMLUsetASCII(description.get(), "en", "US", space.description));
    checked(cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description.get()));

    cmsUInt32Number size = 0;
    checked(cmsSaveProfileToMem(profile.get(), nullptr, &size));
    std::vector<uint8_t> bytes(size);
    checked(cmsSaveProfileToMem(profile.get(), bytes.data(), &size));
    return bytes;
}

} // namespace kestra::api
