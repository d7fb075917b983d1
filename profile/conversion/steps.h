// The steps from each layout to the next. A step starts from the factory settings of the new layout, carries over
// every item that both layouts have, and translates those whose meaning changed. It judges no value.
#pragma once

#include "profile/conversion/layouts.h"

namespace kestra {

// Appends a line to the messages for each setting that it had to repair.
ProfileData40 convertProfile15To40(const ProfileData15& source, std::string& messages);

ProfileData48 convertProfile40To48(const ProfileData40& source);
ProfileData55 convertProfile48To55(const ProfileData48& source);
ProfileData59 convertProfile55To59(const ProfileData55& source);
ProfileData66 convertProfile59To66(const ProfileData59& source);
ProfileData68 convertProfile66To68(const ProfileData66& source);
ProfileData convertProfile68ToCurrent(const ProfileData68& source);

} // namespace kestra
