// Owners for the objects of Little CMS.
#pragma once

#include <lcms2.h>

#include <memory>

namespace kestra::api {

// A deleter that has its release function as a template argument, so the owning pointer stores
// none. unique_ptr skips it for null, so a failed creation needs no special care.
template <auto release>
struct ReleaseWith {
    void operator()(auto* object) const { release(object); }
};

using IccProfile = std::unique_ptr<void, ReleaseWith<cmsCloseProfile>>;
using IccTransform = std::unique_ptr<void, ReleaseWith<cmsDeleteTransform>>;
using IccCurve = std::unique_ptr<cmsToneCurve, ReleaseWith<cmsFreeToneCurve>>;
using IccText = std::unique_ptr<cmsMLU, ReleaseWith<cmsMLUfree>>;

} // namespace kestra::api
